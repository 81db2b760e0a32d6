// The Qt 6 windowing layer's own entry points, beyond the platform interface: creating the
// windows without run_program (for tests, which bring their own QApplication) and a hook that
// sees every modal dialog once it is shown.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/icon.h"
#include "platform/types.h"

class QDialog;
class QMainWindow;
class QMdiArea;

namespace platform::qt {

// The plot window's drawing-surface size when nothing else is configured. It holds an A3
// landscape sheet (420 x 297 mm) whole at 100 %: at 50 metafile units to the millimetre and 10
// to the display unit (one pixel at 100 %), the sheet is 2100 x 1485 pixels, which the display
// places at (20, 40) and frames 10 pixels outside, from (10, 30) to (2130, 1535). The margin
// beyond keeps the frame clear of the edge; the picture takes 14 MB at 32 bits a pixel.
inline constexpr Size DEFAULT_PLOT_SIZE{2200, 1600};

// Sets the plot window's size; only before the windows are created.
void set_plot_window_size(Size size);

// The program's icon (the frame's, and what dialog icon controls show); only before the windows
// are created. run_program sets it from the program.
void set_program_icon(const IconPicture& icon);

// Creates the frame window, its menus and the plot window from what the start-up hook set, and
// shows them; under the Japanese code page, loads Qt's Japanese texts for its own dialogs. Needs a
// QApplication; run_program calls it after the start-up hook.
void create_windows();

// Starts the program's main routine on a thread of its own at a priority below normal; the
// thread sleeps for ever once the routine returns. run_program calls it after create_windows.
void start_main_routine(void (*routine)());

// Closes and deletes every window and dialog and forgets the menus, so that a test can start
// again with a new start-up hook.
void destroy_windows();

QMainWindow* frame();
QMdiArea* mdi_area();

// The plot window's picture and the text lines written to it since its last clear.
const QImage& plot_image();
QStringList plot_text_lines();
// The pixel size of one text cell of the plot window (row and column 1 start at pixel 0, 0).
QSize plot_cell_size();

// The text of a text window, one entry per line.
QStringList text_window_lines(Window window);

// Runs a modal dialog; while it is shown the hook, if any, is called once with it (tests use this
// to press buttons or fill fields). Returns what exec returns.
using DialogHook = std::function<void(QDialog& dialog)>;
void set_dialog_hook(DialogHook hook);
int exec_modal(QDialog& dialog);

// Installs what the layer's fonts need: "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" are served by the
// IPA Gothic fonts. Called by create_windows; tests that build dialogs alone call it too.
void install_font_substitutes();

}  // namespace platform::qt
