// Answers the program's real modal boxes in tests: while an answerer lives, every modal box that
// opens is recorded (caption, text, icon, buttons, default button) and answered by pressing the
// named button.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SeenBox {
    std::string caption;
    std::string text;
    std::string icon;                  // "", "question", "stop", "warning", "information"
    std::vector<std::string> buttons;  // captions as shown, access marks removed, left to right
    std::string defaultButton;
    std::string cancelButton;
};

class BoxAnswerer {
  public:
    // press: a button caption without its access mark ("OK", "Yes", "No"), "Escape" for the
    // Escape key, or "Close" for the box's close box.
    // Also keys sent to the box's focused widget: "Enter", "Tab", "F1", "Key:Y" (a letter alone),
    // "Alt+Y"; and several steps separated by commas, e.g. "Tab,Enter". Every box gets the same
    // steps; a box still open shortly after them is a test failure and is closed.
    explicit BoxAnswerer(std::string press = "OK");
    // The first box gets the first press, the second the second, and so on; boxes after the
    // last press get the last one.
    BoxAnswerer(std::initializer_list<std::string> pressEach);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Boxes seen since the start or the last Take().
    int count() const { return int(seen_.size()); }
    bool seen() const { return count() > 0; }
    // The first box seen (count() must be > 0).
    const SeenBox& box() const {
        static const SeenBox none;
        if (seen_.empty()) {
            ADD_FAILURE() << "no box was seen";
            return none;
        }
        return seen_.front();
    }
    const std::vector<SeenBox>& all() const { return seen_; }
    // The boxes seen since the last Take(), removed from the record: a long run keeps no history.
    // The presses still go by every box answered.
    std::vector<SeenBox> Take() { return std::exchange(seen_, {}); }

  private:
    // How the boxes are found and answered: one implementation for each backend.
    struct Impl;
    std::vector<SeenBox> seen_;
    std::unique_ptr<Impl> impl_;
};
