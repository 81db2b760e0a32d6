// The frame window: a multi-document area holding the plot window and the text windows, the
// menu bar built from the start-up hook's items, and a status bar.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QTimer>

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

    // Places the frame so that its outer rectangle, title bar and borders included, is `outer`,
    // once the window system has said how wide those are.
    void place(const Rect& outer);
    // Shows the frame placed, as far as the window system has told its decorations yet.
    void show_placed();

    // The layer's own commands.
    void run_command(Command command);

    // The state that the status bar shows ("Ready", "Paused", "Finished"). A menu item's status
    // tip covers it only while the item is highlighted.
    void set_status(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build_menus();
    void run_menu_action(const MenuAction& action);
    void show_help(Command command);
    void copy_selection();
    void paste();
    void save_picture();
    void tell_save_failure(const QString& name, const QString& reason);
    void arrange_icons();
    void toggle_pause();
    QMargins decorations() const;  // the window system's frame around the client area
    void fit_outer_rect();
    void try_fit_again();

    LayerState& state_;
    QMdiArea* area_ = nullptr;
    QPointer<QMdiSubWindow> plot_window_;
    PlotSurface* plot_ = nullptr;
    QScrollArea* plot_scroll_ = nullptr;
    QLabel* status_ = nullptr;
    QPointer<QPlainTextEdit> paste_text_;
    enum class Selection { all, text, graphics } selection_ = Selection::all;

    static constexpr int FIT_INTERVAL_MS = 50;
    static constexpr int FIT_TRIES = 60;  // three seconds
    static constexpr int MAX_FITS = 4;
    QRect outer_;
    QTimer fit_timer_;
    bool fitting_ = false;  // until the outer rectangle fits the decorations
    int fit_tries_ = 0;     // timer ticks
    int fits_ = 0;          // sizes asked of the window system
};

// Ends the run in the layer's exit mode; does not return. On the GUI thread only.
[[noreturn]] void finish_run();

}  // namespace platform::qt
