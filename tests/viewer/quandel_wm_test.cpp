// The viewer's windows as a user's desktop shows them: on an X server of the test's own (Xvfb)
// with a real window manager (openbox), the frame's outer rectangle and the frames of the
// viewer's dialogs, read back from the X server as the window manager left them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/qt_layer.h"
#include "qt_start_up.h"
#include "viewer/about_box.h"
#include "viewer/display_settings.h"
#include "viewer/page_dialog.h"
#include "viewer/print_settings.h"
#include "viewer/shell.h"

namespace {

namespace fs = std::filesystem;
namespace qt = platform::qt;

// --- The test's own desktop: Xvfb and openbox ---

struct Desktop {
    pid_t server = -1;
    pid_t manager = -1;
    std::string display;  // ":n"
    fs::path folder;      // openbox's empty configuration home
    std::string failure;  // why the desktop could not start, if it could not
};

Desktop& desktop() {
    static Desktop d;
    return d;
}

// Starts `argv` with its output sent to `log`; the child ends with the test, should the test
// end abruptly.
pid_t start_child(const std::vector<const char*>& argv, const fs::path& log, int keep_fd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) close(fd);
    }
    std::vector<char*> args;
    for (const char* arg : argv) args.push_back(const_cast<char*>(arg));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

bool window_manager_running(xcb_connection_t* connection);

std::string start_desktop() {
    for (const char* program : {"/usr/bin/Xvfb", "/usr/bin/openbox"}) {
        if (!fs::exists(program)) {
            return std::string(program) + " is missing (bash scripts/setup.sh installs it)";
        }
    }
    char name[] = "/tmp/quandel-desktop.XXXXXX";
    if (mkdtemp(name) == nullptr) return "no scratch folder for the desktop";
    Desktop& d = desktop();
    d.folder = name;
    // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "no pipe for Xvfb's display number";
    const std::string fd_text = std::to_string(pipe_fds[1]);
    d.server = start_child({"/usr/bin/Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0",
                            "1024x768x24", "-nolisten", "tcp"},
                           d.folder / "xvfb.log", pipe_fds[1]);
    close(pipe_fds[1]);
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) return "Xvfb gave no display number";
    d.display = ":" + number;
    setenv("DISPLAY", d.display.c_str(), 1);

    // openbox with its packaged configuration alone, none of the machine's user's.
    setenv("XDG_CONFIG_HOME", d.folder.c_str(), 1);
    d.manager = start_child({"/usr/bin/openbox", "--sm-disable"}, d.folder / "openbox.log");
    unsetenv("XDG_CONFIG_HOME");
    xcb_connection_t* connection = xcb_connect(d.display.c_str(), nullptr);
    bool running = false;
    // openbox takes the screen within a second here; give up after twenty.
    for (int wait = 0; wait < 200 && !running; ++wait) {
        running = window_manager_running(connection);
        if (!running) usleep(100000);
    }
    xcb_disconnect(connection);
    if (!running) return "openbox did not take the screen within 20 s";
    return {};
}

void stop_desktop() {
    Desktop& d = desktop();
    for (const pid_t pid : {d.manager, d.server}) {
        if (pid <= 0) continue;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (!d.folder.empty()) {
        std::error_code ignored;
        fs::remove_all(d.folder, ignored);
    }
}

// --- Reading the X server ---

class XView {
  public:
    XView() : connection_(xcb_connect(desktop().display.c_str(), nullptr)) {}
    ~XView() { xcb_disconnect(connection_); }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

    xcb_connection_t* connection() const { return connection_; }

    xcb_atom_t atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
        std::free(reply);
        return atom;
    }

    std::string atom_name(xcb_atom_t atom) const {
        auto* reply =
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        if (reply == nullptr) return {};
        std::string name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }

    // A property of 32-bit items (cardinals, atoms, windows); empty when the window lacks it.
    std::vector<std::uint32_t> items(xcb_window_t window, const char* property) const {
        auto* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom(property),
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                   nullptr);
        std::vector<std::uint32_t> values;
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    std::vector<std::string> atom_names(xcb_window_t window, const char* property) const {
        std::vector<std::string> names;
        for (const std::uint32_t item : items(window, property)) names.push_back(atom_name(item));
        return names;
    }

    std::string text(xcb_window_t window, const char* property) const {
        auto* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom(property),
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr);
        std::string value;
        if (reply != nullptr && reply->format == 8) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return value;
    }

    xcb_window_t root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }

    // The window's own rectangle on the screen (its client area).
    QRect client_rect(xcb_window_t window) const {
        auto* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        auto* place = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root(), 0, 0), nullptr);
        QRect rect;
        if (geometry != nullptr && place != nullptr) {
            rect = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
        }
        std::free(geometry);
        std::free(place);
        return rect;
    }

    // What the window covers on the screen with everything the window manager put around it:
    // its topmost ancestor below the root window, border included.
    QRect outer_rect(xcb_window_t window) const {
        for (;;) {
            auto* tree =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
            if (tree == nullptr) return {};
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root() || parent == XCB_WINDOW_NONE) break;
            window = parent;
        }
        auto* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (geometry == nullptr) return {};
        const int border = geometry->border_width;
        const QRect rect(geometry->x, geometry->y, geometry->width + 2 * border,
                         geometry->height + 2 * border);
        std::free(geometry);
        return rect;
    }

    // The screen's pixels as the X server holds them.
    QImage screen() const {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        auto* reply =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, 0, 0,
                                              s->width_in_pixels, s->height_in_pixels, ~0u),
                                nullptr);
        QImage image;
        if (reply != nullptr && reply->depth == 24) {
            image = QImage(xcb_get_image_data(reply), s->width_in_pixels, s->height_in_pixels,
                           QImage::Format_RGB32)
                        .copy();
        }
        std::free(reply);
        return image;
    }

  private:
    xcb_connection_t* connection_;
};

bool window_manager_running(xcb_connection_t* connection) {
    if (xcb_connection_has_error(connection) != 0) return false;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    auto* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (atom == nullptr) return false;
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, s->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool running = reply != nullptr && xcb_get_property_value_length(reply) == 4;
    std::free(atom);
    std::free(reply);
    return running;
}

// Serves the windows until `done` holds, for at most `limit_ms` (the window manager answers
// within a fraction of a second on these machines).
bool serve_until(const std::function<bool()>& done, int limit_ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        usleep(10000);
    }
    return true;
}

void serve_for(int milliseconds) {
    serve_until([] { return false; }, milliseconds);
}

// Saves a picture for a person to look at when QUANDEL_WM_PICTURES names a folder.
void keep_picture(const QImage& image, const char* name) {
    if (const char* folder = std::getenv("QUANDEL_WM_PICTURES")) {
        image.save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name) +
                   QStringLiteral(".png"));
    }
}

// Waits until the window manager has framed the window: it has told the window its frame's
// extents and the actions it allows, and manages its state.
bool wait_until_framed(const XView& x, xcb_window_t window) {
    return serve_until([&] {
        return x.items(window, "_NET_FRAME_EXTENTS").size() == 4 &&
               !x.items(window, "_NET_WM_ALLOWED_ACTIONS").empty() &&
               !x.items(window, "WM_STATE").empty();
    });
}

class QuandelWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop().failure.empty()) << desktop().failure;
        qt::set_program_icon(viewer::program_icon());
        ASSERT_TRUE(viewer_test::create_windows({400, 300}));
    }
    void TearDown() override { viewer_test::close_windows(); }

    static xcb_window_t frame_window() { return static_cast<xcb_window_t>(qt::frame()->winId()); }

    bool framed(xcb_window_t window) const { return wait_until_framed(x_, window); }

    XView x_;
};

TEST_F(QuandelWindowManager, FrameOuterRectangleIsWhereTheStartUpHookPutsIt) {
    const xcb_window_t frame = frame_window();
    ASSERT_TRUE(framed(frame));
    // Left 10, top 10, 600 x 400, title bar and borders included, once the window manager has
    // added them.
    const QRect outer(10, 10, 600, 400);
    serve_until([&] { return x_.outer_rect(frame) == outer; });
    EXPECT_EQ(x_.outer_rect(frame), outer);
    // The window manager's own account agrees: the client area grown by its frame's extents.
    const std::vector<std::uint32_t> extents = x_.items(frame, "_NET_FRAME_EXTENTS");
    ASSERT_EQ(extents.size(), 4u);
    const int left = static_cast<int>(extents[0]);
    const int right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]);
    const int bottom = static_cast<int>(extents[3]);
    EXPECT_GT(top, left);  // a title bar above the client area
    EXPECT_EQ(x_.client_rect(frame).adjusted(-left, -top, right, bottom), outer);
    // And it stays there: nothing moves it afterwards.
    serve_for(500);
    EXPECT_EQ(x_.outer_rect(frame), outer);
    EXPECT_EQ(qt::frame()->frameGeometry(), outer);
    keep_picture(x_.screen(), "frame");
}

// What the window manager made of a dialog while it was shown.
struct ShownDialog {
    bool framed = false;
    std::vector<std::string> actions;        // _NET_WM_ALLOWED_ACTIONS
    std::vector<std::uint32_t> extents;      // _NET_FRAME_EXTENTS: left, right, top, bottom
    std::vector<std::uint32_t> motif_hints;  // _MOTIF_WM_HINTS
    std::string title;                       // _NET_WM_NAME
    std::vector<std::uint32_t> owner;        // WM_TRANSIENT_FOR
    std::vector<std::string> state;          // _NET_WM_STATE
    bool active = false;                     // the window manager gave it the keyboard
    QRect outer;
    QImage screen;
};

ShownDialog show_dialog(const XView& x, const platform::DialogTemplate& dialog_template) {
    ShownDialog shown;
    qt::set_dialog_hook([&](QDialog& dialog) {
        const auto window = static_cast<xcb_window_t>(dialog.winId());
        shown.framed = wait_until_framed(x, window);
        serve_for(300);  // the dialog paints itself
        shown.actions = x.atom_names(window, "_NET_WM_ALLOWED_ACTIONS");
        shown.extents = x.items(window, "_NET_FRAME_EXTENTS");
        shown.motif_hints = x.items(window, "_MOTIF_WM_HINTS");
        shown.title = x.text(window, "_NET_WM_NAME");
        shown.owner = x.items(window, "WM_TRANSIENT_FOR");
        shown.state = x.atom_names(window, "_NET_WM_STATE");
        shown.active = serve_until(
            [&] { return x.items(x.root(), "_NET_ACTIVE_WINDOW") == std::vector{window}; }, 5000);
        shown.outer = x.outer_rect(window);
        shown.screen = x.screen();
        dialog.reject();
    });
    const platform::Dialog dialog = platform::open_dialog(dialog_template);
    platform::run_dialog(dialog);
    platform::close_dialog(dialog);
    qt::set_dialog_hook(nullptr);
    return shown;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every dialog of the viewer is modal to the frame and takes the keyboard when it shows.
void expect_modal_to_frame(const ShownDialog& shown) {
    EXPECT_EQ(shown.owner, std::vector{static_cast<std::uint32_t>(qt::frame()->winId())});
    EXPECT_TRUE(has(shown.state, "_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(shown.active);
}

// Dialogs 106, 107 and 108: a modal frame with a title bar and a close box, and nothing to
// minimise, maximise or resize them with.
TEST_F(QuandelWindowManager, SettingAndPageDialogsHaveACloseBoxAndNoMinimiseOrMaximise) {
    ASSERT_TRUE(framed(frame_window()));
    const struct {
        const platform::DialogTemplate& dialog_template;
        const char* caption;
        const char* picture;
    } cases[] = {
        {viewer::display_settings_template(), "画面表示方法の設定", "dialog-106"},
        {viewer::page_dialog_template(), "ｻｰﾁｱﾄﾞﾚｽの変更", "dialog-107"},
        {viewer::print_settings_template(), "ﾒﾀﾌｧｲﾙの印刷方法設定", "dialog-108"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const ShownDialog shown = show_dialog(x_, c.dialog_template);
        ASSERT_TRUE(shown.framed);
        keep_picture(shown.screen, c.picture);
        EXPECT_EQ(shown.title, c.caption);
        expect_modal_to_frame(shown);
        EXPECT_TRUE(has(shown.actions, "_NET_WM_ACTION_CLOSE"));
        for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                   "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
            EXPECT_FALSE(has(shown.actions, action)) << action;
        }
        ASSERT_EQ(shown.extents.size(), 4u);
        EXPECT_GT(shown.extents[2], shown.extents[0]);  // a title bar
    }
}

// Dialog 102, the About box: no title bar, but a frame that sets it off from the window behind.
TEST_F(QuandelWindowManager, AboutDialogHasABorderAndNoTitleBar) {
    ASSERT_TRUE(framed(frame_window()));
    serve_for(300);
    const QImage behind = x_.screen();
    const ShownDialog shown = show_dialog(x_, viewer::about_dialog_template());
    ASSERT_TRUE(shown.framed);
    keep_picture(shown.screen, "dialog-102");
    expect_modal_to_frame(shown);
    ASSERT_EQ(shown.extents.size(), 4u);
    // No title bar: the window manager adds nothing above the dialog that it does not add
    // beside it.
    EXPECT_EQ(shown.extents[2], shown.extents[0]);
    EXPECT_EQ(shown.extents[3], shown.extents[0]);
    // The dialog's outermost ring of pixels is a line of its frame: it differs all round both
    // from the window behind and from the dialog's face a few pixels inside.
    const QRect outer = shown.outer;
    ASSERT_TRUE(QRect(QPoint(0, 0), behind.size()).contains(outer));
    const QRgb face = shown.screen.pixel(outer.left() + 6, outer.top() + 6);
    int ring = 0;
    int unlike_behind = 0;
    int unlike_face = 0;
    const auto look = [&](int px, int py) {
        ++ring;
        const QRgb pixel = shown.screen.pixel(px, py);
        unlike_behind += pixel != behind.pixel(px, py) ? 1 : 0;
        unlike_face += pixel != face ? 1 : 0;
    };
    for (int px = outer.left(); px <= outer.right(); ++px) {
        look(px, outer.top());
        look(px, outer.bottom());
    }
    for (int py = outer.top() + 1; py < outer.bottom(); ++py) {
        look(outer.left(), py);
        look(outer.right(), py);
    }
    EXPECT_EQ(unlike_face, ring);
    EXPECT_EQ(unlike_behind, ring);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does to register them) needs no desktop.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    desktop().failure = start_desktop();
    if (!desktop().failure.empty()) {
        std::fprintf(stderr, "test desktop: %s\n", desktop().failure.c_str());
    }
    int result = 0;
    {
        // Without the desktop the tests still run, on no display, and fail with the reason.
        setenv("QT_QPA_PLATFORM", desktop().failure.empty() ? "xcb" : "offscreen", 1);
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    stop_desktop();
    return result;
}
