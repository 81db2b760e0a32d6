// The viewer's windows as users' desktops show them: on an X server of the test's own (Xvfb)
// under each of two real window managers (openbox, and metacity for the GNOME family), the
// frame's outer rectangle and the frames of the viewer's dialogs, read back from the X server as
// the window manager left them.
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
#include <ostream>
#include <string>
#include <string_view>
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

// --- The X server as the tests see it ---

class XView {
  public:
    explicit XView(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~XView() { xcb_disconnect(connection_); }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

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

    // The window's parent; none for the root window or a window that is gone.
    xcb_window_t parent(xcb_window_t window) const {
        auto* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        const xcb_window_t parent = tree == nullptr ? xcb_window_t{XCB_WINDOW_NONE} : tree->parent;
        std::free(tree);
        return parent;
    }

    // What the window covers on the screen with everything the window manager put around it:
    // its topmost ancestor below the root window, border included.
    QRect outer_rect(xcb_window_t window) const {
        for (xcb_window_t up = parent(window); up != root() && up != XCB_WINDOW_NONE;
             up = parent(window)) {
            window = up;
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

    // The sizes of the frame that the window manager put around the window: left, right, top,
    // bottom, as _NET_FRAME_EXTENTS tells them; none where it set no frame extents. A manager
    // that puts no frame around a window (metacity, for one without decorations) leaves the
    // window on the root window and may set no extents: all four are 0 then.
    std::vector<std::uint32_t> frame_extents(xcb_window_t window) const {
        std::vector<std::uint32_t> extents = items(window, "_NET_FRAME_EXTENTS");
        if (extents.empty() && parent(window) == root()) extents.assign(4, 0);
        return extents;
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

    // The window that has the keyboard.
    xcb_window_t input_focus() const {
        auto* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t focus = reply == nullptr ? xcb_window_t{XCB_WINDOW_NONE} : reply->focus;
        std::free(reply);
        return focus;
    }

    // Whether the running window manager takes a new window of the test's own and manages it.
    // A manager that has named itself has not always finished starting: openbox drops a map
    // request that comes while it starts; so the window is mapped again, every half second,
    // until the manager takes it, for at most `limit_ms`.
    bool manages_new_window(int limit_ms) const {
        const xcb_window_t probe = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, root(), 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        bool managed = false;
        for (int waited = 0; waited < limit_ms && !managed; waited += 100) {
            if (waited % 500 == 0) {
                xcb_map_window(connection_, probe);
                xcb_flush(connection_);
            }
            usleep(100000);
            managed = !items(probe, "WM_STATE").empty();
        }
        xcb_destroy_window(connection_, probe);
        xcb_flush(connection_);
        return managed;
    }

    // The name that the running window manager gives itself, on the window it names in the root
    // window's _NET_SUPPORTING_WM_CHECK; empty while none runs.
    std::string window_manager() const {
        const std::vector<std::uint32_t> check = items(root(), "_NET_SUPPORTING_WM_CHECK");
        return check.size() == 1 ? text(check[0], "_NET_WM_NAME") : std::string();
    }

  private:
    xcb_connection_t* connection_;
};

// --- The test's own desktop: Xvfb and one window manager at a time ---

// A window manager the tests run under, with the packaged configuration alone (none of the
// machine's user's): openbox, and metacity for the GNOME family (it keeps mutter's rules for
// dialogs' frames).
struct WindowManager {
    const char* name;  // the tests' name for it
    std::vector<const char*> argv;
    const char* own_name;  // as it names itself on its check window
    // Whether it offers on a dialog no more than the dialog's hints ask for: openbox offers
    // minimise and full screen on every dialog whatever its hints say.
    bool follows_dialog_hints;
};

void PrintTo(const WindowManager& manager, std::ostream* out) {
    *out << manager.name;
}

const WindowManager WINDOW_MANAGERS[] = {
    {"openbox", {"/usr/bin/openbox", "--sm-disable", "--replace"}, "Openbox", false},
    // No compositing: nothing to composite on Xvfb, and the screen is read as the server holds it.
    {"metacity",
     {"/usr/bin/metacity", "--sm-disable", "--replace", "--compositor=none"},
     "Metacity",
     true},
};

struct Desktop {
    pid_t server = -1;
    std::string display;  // ":n"
    fs::path folder;      // the managers' empty configuration home, and the logs
    std::string failure;  // why the X server could not start, if it could not
    pid_t manager = -1;
    std::string running;  // the name of the manager that has taken the screen, if one has
};

Desktop& desktop() {
    static Desktop d;
    return d;
}

// Starts argv[0] with argv and the environment changed by `settings` ("NAME=value"), its output
// sent to `log`; the child ends with the test, should the test end abruptly. Everything the
// child needs is made before the fork, as the test's process runs threads by then (Qt's).
pid_t start_child(const std::vector<const char*>& argv, const std::vector<std::string>& settings,
                  const fs::path& log, int keep_fd = -1) {
    std::vector<std::string> environment = settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name(*entry, std::strcspn(*entry, "="));
        const bool changed = std::any_of(settings.begin(), settings.end(), [&](const auto& s) {
            return s.size() > name.size() && s.compare(0, name.size(), name) == 0 &&
                   s[name.size()] == '=';
        });
        if (!changed) environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const char* arg : argv) args.push_back(const_cast<char*>(arg));
    args.push_back(nullptr);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    const pid_t pid = fork();
    if (pid != 0) {
        if (out >= 0) close(out);
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) close(fd);
    }
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

void stop_child(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Starts the test's own X server; the window managers come later, one at a time.
std::string start_desktop() {
    if (!fs::exists("/usr/bin/Xvfb")) {
        return "/usr/bin/Xvfb is missing (bash scripts/setup.sh installs it)";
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
                           {}, d.folder / "xvfb.log", pipe_fds[1]);
    close(pipe_fds[1]);
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) return "Xvfb gave no display number";
    d.display = ":" + number;
    setenv("DISPLAY", d.display.c_str(), 1);
    return {};
}

// Makes `manager` the desktop's window manager, in place of the one running, if another. Empty
// once it has taken the screen; otherwise why not.
std::string use_window_manager(const WindowManager& manager) {
    Desktop& d = desktop();
    if (!d.failure.empty()) return d.failure;
    if (d.running == manager.name && waitpid(d.manager, nullptr, WNOHANG) == 0) return {};
    stop_child(d.manager);
    d.running.clear();
    if (!fs::exists(manager.argv[0])) {
        return std::string(manager.argv[0]) + " is missing (bash scripts/setup.sh installs it)";
    }
    // metacity takes its settings' defaults from memory: no dconf, no D-Bus session.
    d.manager = start_child(manager.argv,
                            {"XDG_CONFIG_HOME=" + d.folder.string(), "GSETTINGS_BACKEND=memory"},
                            d.folder / (std::string(manager.name) + ".log"));
    const XView x(d.display);
    bool running = false;
    // A manager takes the screen within a second or two here; give up after twenty.
    for (int wait = 0; wait < 200 && !running; ++wait) {
        running = x.window_manager() == manager.own_name;
        if (!running) usleep(100000);
    }
    if (!running) return std::string(manager.name) + " did not take the screen within 20 s";
    if (!x.manages_new_window(20000)) {
        return std::string(manager.name) + " took no new window within 20 s";
    }
    d.running = manager.name;
    return {};
}

void stop_desktop() {
    Desktop& d = desktop();
    stop_child(d.manager);
    stop_child(d.server);
    if (!d.folder.empty()) {
        std::error_code ignored;
        fs::remove_all(d.folder, ignored);
    }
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
void keep_picture(const QImage& image, const std::string& name) {
    if (const char* folder = std::getenv("QUANDEL_WM_PICTURES")) {
        image.save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromStdString(name) +
                   QStringLiteral(".png"));
    }
}

// Waits until the window manager has framed the window: it manages its state, has told it the
// actions it allows, and has told its frame's extents or left it without a frame.
bool wait_until_framed(const XView& x, xcb_window_t window) {
    return serve_until([&] {
        return !x.items(window, "WM_STATE").empty() &&
               !x.items(window, "_NET_WM_ALLOWED_ACTIONS").empty() &&
               x.frame_extents(window).size() == 4;
    });
}

// The viewer's windows under each window manager in turn.
class QuandelWindowManager : public ::testing::TestWithParam<WindowManager> {
  protected:
    void SetUp() override {
        const std::string failure = use_window_manager(GetParam());
        ASSERT_TRUE(failure.empty()) << failure;
        qt::set_program_icon(viewer::program_icon());
        ASSERT_TRUE(viewer_test::create_windows({400, 300}));
    }
    void TearDown() override { viewer_test::close_windows(); }

    static xcb_window_t frame_window() { return static_cast<xcb_window_t>(qt::frame()->winId()); }

    bool framed(xcb_window_t window) const { return wait_until_framed(x_, window); }

    // The name of a picture kept of this manager's desktop.
    std::string picture(const char* what) const {
        return std::string(GetParam().name) + "-" + what;
    }

    XView x_{desktop().display};
};

TEST_P(QuandelWindowManager, FrameOuterRectangleIsWhereTheStartUpHookPutsIt) {
    const xcb_window_t frame = frame_window();
    ASSERT_TRUE(framed(frame));
    // Left 10, top 10, 600 x 400, title bar and borders included, once the window manager has
    // added them and the client area has been fitted to them; the window manager's own account
    // agrees: the client area grown by its frame's extents.
    const QRect outer(10, 10, 600, 400);
    const auto client_with_frame = [&] {
        const std::vector<std::uint32_t> e = x_.frame_extents(frame);
        if (e.size() != 4) return QRect();
        return x_.client_rect(frame).adjusted(-static_cast<int>(e[0]), -static_cast<int>(e[2]),
                                              static_cast<int>(e[1]), static_cast<int>(e[3]));
    };
    serve_until([&] { return x_.outer_rect(frame) == outer && client_with_frame() == outer; });
    EXPECT_EQ(x_.outer_rect(frame), outer);
    EXPECT_EQ(client_with_frame(), outer);
    const std::vector<std::uint32_t> extents = x_.frame_extents(frame);
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], extents[0]);  // a title bar above the client area
    // And it stays there: nothing moves it afterwards.
    serve_for(500);
    EXPECT_EQ(x_.outer_rect(frame), outer);
    EXPECT_EQ(qt::frame()->frameGeometry(), outer);
    keep_picture(x_.screen(), picture("frame"));
}

// What the window manager made of a dialog while it was shown.
struct ShownDialog {
    bool framed = false;
    std::vector<std::string> actions;    // _NET_WM_ALLOWED_ACTIONS
    std::vector<std::uint32_t> extents;  // _NET_FRAME_EXTENTS: left, right, top, bottom
    std::string title;                   // _NET_WM_NAME
    std::vector<std::uint32_t> owner;    // WM_TRANSIENT_FOR
    std::vector<std::string> state;      // _NET_WM_STATE
    bool active = false;                 // the window manager made it the active window
    bool keyboard = false;               // typed keys go to it, on the X server and in Qt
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
        shown.extents = x.frame_extents(window);
        shown.title = x.text(window, "_NET_WM_NAME");
        shown.owner = x.items(window, "WM_TRANSIENT_FOR");
        shown.state = x.atom_names(window, "_NET_WM_STATE");
        shown.active = serve_until(
            [&] { return x.items(x.root(), "_NET_ACTIVE_WINDOW") == std::vector{window}; }, 5000);
        shown.keyboard = serve_until(
            [&] { return x.input_focus() == window && QApplication::activeWindow() == &dialog; },
            5000);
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
    EXPECT_TRUE(shown.keyboard);
}

// Dialogs 106, 107 and 108: a modal frame with a title bar that holds the caption and a close
// box and by which the dialog is moved; nothing to resize or maximise them with, and, where the
// window manager follows the dialog's hints, nothing to minimise them with either.
TEST_P(QuandelWindowManager, SettingAndPageDialogsHaveATitleBarWithACloseBoxAndMove) {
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
    std::vector<const char*> not_offered = {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                            "_NET_WM_ACTION_MAXIMIZE_VERT"};
    if (GetParam().follows_dialog_hints) {
        not_offered.insert(not_offered.end(),
                           {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_FULLSCREEN"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const ShownDialog shown = show_dialog(x_, c.dialog_template);
        ASSERT_TRUE(shown.framed);
        keep_picture(shown.screen, picture(c.picture));
        EXPECT_EQ(shown.title, c.caption);
        expect_modal_to_frame(shown);
        ASSERT_EQ(shown.extents.size(), 4u);
        EXPECT_GT(shown.extents[2], shown.extents[0]);  // a title bar
        EXPECT_TRUE(has(shown.actions, "_NET_WM_ACTION_CLOSE"));
        EXPECT_TRUE(has(shown.actions, "_NET_WM_ACTION_MOVE"));
        for (const char* action : not_offered) EXPECT_FALSE(has(shown.actions, action)) << action;
    }
}

// Dialog 102, the About box: no title bar, but a frame that sets it off from the window behind.
TEST_P(QuandelWindowManager, AboutDialogHasABorderAndNoTitleBar) {
    ASSERT_TRUE(framed(frame_window()));
    serve_for(300);
    const QImage behind = x_.screen();
    const ShownDialog shown = show_dialog(x_, viewer::about_dialog_template());
    ASSERT_TRUE(shown.framed);
    keep_picture(shown.screen, picture("dialog-102"));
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

INSTANTIATE_TEST_SUITE_P(WindowManagers, QuandelWindowManager, ::testing::ValuesIn(WINDOW_MANAGERS),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return std::string(info.param.name);
                         });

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
