// The frame window: a multi-document area holding the plot window and the text windows, the
// menu bar built from the start-up hook's items, and a status bar.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include "platform/qt/layer_state.h"

class QLabel;
class QMdiArea;
class QScrollArea;

namespace platform::qt {

class PlotSurface;

class FrameWindow : public QMainWindow {
  public:
    explicit FrameWindow(LayerState& state);

    QMdiArea* area() const { return area_; }
    PlotSurface* plot() const { return plot_; }
    QMdiSubWindow* plot_window() const { return plot_window_; }

    // Menus work only once the main routine has finished its start-up.
    void set_menus_ready(bool ready);
    void update_menu_item(const MenuEntry& entry);

    // Shows a child window again with its contents if the user closed or minimised it, and
    // makes it active; false when there is no such window.
    void activate_plot();
    Window open_text_window();
    bool activate_text_window(Window window);

    // Places the frame so that its outer rectangle is `outer`.
    void place(const Rect& outer);

    // The layer's own commands.
    void run_command(Command command);

    // The state that the status bar shows ("Ready", "Paused", "Finished"). A menu item's status
    // tip covers it only while the item is highlighted.
    void set_status(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_menus();
    void run_menu_action(const MenuAction& action);
    void show_help(Command command);
    void copy_selection();
    void paste();
    void save_picture();
    void arrange_icons();
    void toggle_pause();

    LayerState& state_;
    QMdiArea* area_ = nullptr;
    QPointer<QMdiSubWindow> plot_window_;
    PlotSurface* plot_ = nullptr;
    QScrollArea* plot_scroll_ = nullptr;
    QLabel* status_ = nullptr;
    QPointer<QPlainTextEdit> paste_text_;
    enum class Selection { all, text, graphics } selection_ = Selection::all;
};

// Ends the run in the layer's exit mode; does not return. On the GUI thread only.
[[noreturn]] void finish_run();

}  // namespace platform::qt
