// A viewer state on a scratch metafile, with the recording fake of the platform layer, and the
// log lines that the display's steps write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "program_run.h"
#include "viewer/viewer_state.h"

namespace viewer_test {

using Lines = std::vector<std::string>;

// The pieces joined in order.
Lines join(std::initializer_list<Lines> pieces);

// The extent frame in grey, from (left, bottom) around, then white.
Lines frame_lines(int left, int right, int bottom, int top);

// end_of_page's status line.
Lines status_lines(std::string_view status);

// The page dialog showing `page` (as "     1"), ended with `button`.
Lines page_dialog_lines(std::string_view page, int button);

// What the user does in a dialog: clicks a radio button or sets a check box, or types a text.
platform::fake::ControlChange click(int id, bool on = true);
platform::fake::ControlChange type(int id, std::string text);

// The start of every display: the plot window made active and cleared.
Lines display_start();

// The plot window is 640 x 480 pixels.
inline constexpr int PLOT_HEIGHT = 480;

class FakeViewer {
  public:
    FakeViewer();

    // Writes the metafile, opens and scans it, and clears the log.
    void load(std::string_view content);
    // Writes the metafile's content again under the same name, as another program would.
    void rewrite(std::string_view content);

    viewer::ViewerState state;
    testsupport::ScratchDir folder;
    std::string path;
};

}  // namespace viewer_test
