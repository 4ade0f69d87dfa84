// Runs a steps file on the desktop build (Qt offscreen) and saves the surfaces it names as PNG
// files, for the browser test that compares them with the page's canvases.
//
//   dump_surfaces STEPS OUTDIR [SCALE...]
//
// Each SCALE (a device pixel ratio, 1 or more) also saves every surface as the screen shows it
// at that ratio, through the core's resampling that the desktop draws with: NAME@SCALE.png.
//
// One step a line; blank lines and lines starting with # are skipped:
//   click FORM CONTROL      a click on an enabled, showing control
//   menu FORM ITEM...       a click on each menu item in turn (a bar item, then its entry)
//   type FORM CONTROL TEXT  the edit field's text becomes TEXT (the rest of the line)
//   resize FORM W H         the window's host area (below the menu bar) becomes W x H
//   scroll FORM X Y         its scroll bars move to X and Y
//   answer BUTTON           the boxes of the next step are answered with BUTTON
//   dump NAME FORM          FORM's surface is saved as OUTDIR/NAME.png, and the face of each of
//                           its panels and group boxes that shows as OUTDIR/NAME.CONTROL.png
// A step that cannot be carried out (an unknown name, a disabled control, a box left
// unanswered or answered when none was asked for) stops the run with status 1.
#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/look.h"
#include "platform/pixels.h"
#include "platform/qt/formwindow.h"
#include "support/modal.h"

namespace {

struct Failure {
    std::string message;
};

TForm& FormNamed(const std::string& name) {
    if (name == "Form1")
        return *Form1;
    if (name == "Form2")
        return *Form2;
    if (name == "Form3")
        return *Form3;
    throw Failure{"no form " + name};
}

TControl& ControlNamed(TForm& form, const std::string& formName, const std::string& name) {
    for (TControl* c : form.AllControls())
        if (c->Name() == name)
            return *c;
    throw Failure{"no control " + name + " in " + formName};
}

QImage ImageOf(PixelView v) {
    return QImage(reinterpret_cast<const uchar*>(v.bits), v.width, v.height,
                  qsizetype(v.stride) * 4, QImage::Format_RGB32);
}

void SavePng(const QImage& image, const std::string& path) {
    if (!image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "PNG"))
        throw Failure{"cannot write " + path};
}

// The surface as the page's canvas holds it: one RGB pixel per surface pixel; at each of
// `scales` as many pixels as the screen's, the image as wide as the whole device pixels it
// reaches; and the faces that show, as the page's canvases of them hold them.
void SaveDump(TForm& form, const std::string& dir, const std::string& name,
              const std::vector<std::string>& scales) {
    Application->ProcessPaint();
    PixelView v = FormSeam::Surface(form).View();
    SavePng(ImageOf(v), dir + "/" + name + ".png");
    for (const std::string& text : scales) {
        const double scale = std::strtod(text.c_str(), nullptr);
        const int w = int(std::ceil(v.width * scale - 1e-6));
        const int h = int(std::ceil(v.height * scale - 1e-6));
        QImage out(w, h, QImage::Format_RGB32);
        pixels::Resample(v.bits, v.width, v.height, v.stride, scale, 0, 0, 0, 0, w, h,
                         reinterpret_cast<pixels::Pixel*>(out.bits()));
        SavePng(out, dir + "/" + name + "@" + text + ".png");
    }
    for (TControl* c : form.AllControls()) {
        if ((c->Kind() != ControlKind::Panel && c->Kind() != ControlKind::GroupBox) ||
            !c->Showing() || c->Width() <= 0 || c->Height() <= 0)
            continue;
        FaceCache face;
        face.Update(*c, c->Width(), c->Height());
        SavePng(ImageOf(face.View()), dir + "/" + name + "." + c->Name() + ".png");
    }
}

std::vector<std::string> Words(const std::string& line, std::string* rest3) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; words.size() < 3 && in >> w;)
        words.push_back(w);
    if (rest3) {
        std::string rest;
        std::getline(in, rest);
        *rest3 = rest.empty() ? rest : rest.substr(1);  // the one blank after the third word
    }
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

class Runner {
  public:
    Runner(std::string outDir, std::vector<std::string> scales)
        : outDir_(std::move(outDir)), scales_(std::move(scales)) {}

    void Step(const std::string& line) {
        std::string text;
        const std::vector<std::string> w = Words(line, &text);
        const std::string& verb = w[0];
        if (verb == "answer") {
            Need(w, 2, "answer BUTTON");
            if (answer_)
                throw Failure{"two answers for one step"};
            answer_ = w[1];
            return;
        }
        if (verb == "dump") {
            Need(w, 3, "dump NAME FORM");
            SaveDump(FormNamed(w[2]), outDir_, w[1], scales_);
            return;
        }
        // Every step has an answerer, so that a box nobody asked for closes and fails the run
        // instead of waiting for a user.
        BoxAnswerer boxes(answer_.value_or("OK"));
        if (verb == "click") {
            Need(w, 3, "click FORM CONTROL");
            TControl& c = ControlNamed(FormNamed(w[1]), w[1], w[2]);
            if (!c.Showing() || !c.Enabled())
                throw Failure{w[2] + " of " + w[1] + " is hidden or disabled"};
            c.Click();
        } else if (verb == "menu") {
            const std::vector<std::string> all = Words(line, nullptr);
            if (all.size() < 3)
                throw Failure{"usage: menu FORM ITEM..."};
            TForm& form = FormNamed(all[1]);
            for (std::size_t i = 2; i < all.size(); ++i) {
                TMenuItem* item = form.FindMenuItem(all[i]);
                if (!item)
                    throw Failure{"no menu item " + all[i] + " in " + all[1]};
                item->Click();
            }
        } else if (verb == "resize" || verb == "scroll") {
            const std::vector<std::string> all = Words(line, nullptr);
            Need(all, 4, verb == "resize" ? "resize FORM W H" : "scroll FORM X Y");
            qtbackend::QtWindow& window = qtbackend::WindowOf(FormNamed(all[1]));
            const int x = std::stoi(all[2]), y = std::stoi(all[3]);
            if (verb == "resize") {
                const int menu = window.menuBar ? window.menuBar->height() : 0;
                window.window->resize(x, y + menu);
            } else {
                window.hbar->setValue(x);
                window.vbar->setValue(y);
            }
        } else if (verb == "type") {
            if (w.size() < 3)
                throw Failure{"usage: type FORM CONTROL TEXT"};
            auto* edit = dynamic_cast<TEdit*>(&ControlNamed(FormNamed(w[1]), w[1], w[2]));
            if (!edit)
                throw Failure{w[2] + " is not an edit field"};
            edit->SetText(text);
        } else {
            throw Failure{"unknown step " + verb};
        }
        Application->ProcessMessages();
        if (answer_ && !boxes.seen())
            throw Failure{"no box to answer " + *answer_};
        if (!answer_ && boxes.seen())
            throw Failure{"a box nobody answered: " + boxes.box().text};
        answer_.reset();
    }

  private:
    static void Need(const std::vector<std::string>& w, std::size_t n, const char* usage) {
        if (w.size() != n)
            throw Failure{std::string("usage: ") + usage};
    }

    std::string outDir_;
    std::vector<std::string> scales_;
    std::optional<std::string> answer_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STEPS OUTDIR [SCALE...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> scales(argv + 3, argv + argc);
    for (const std::string& s : scales) {
        char* end = nullptr;
        const double scale = std::strtod(s.c_str(), &end);
        if (end == s.c_str() || *end || !(scale >= 1) || scale > 8) {
            std::fprintf(stderr, "%s: a scale is a number from 1 to 8, not %s\n", argv[0],
                         s.c_str());
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::ifstream steps(argv[1]);
    if (!steps) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }

    Application->Initialize(argv[0]);
    Application->SetTitle("Quorvel");
    CreateQuorvelForms();
    // What the loop does when it starts: the main form shows.
    Form1->Show();
    Application->ProcessMessages();

    Runner runner(argv[2], std::move(scales));
    int lineNumber = 0;
    for (std::string line; std::getline(steps, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        try {
            runner.Step(line);
        } catch (const Failure& f) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, f.message.c_str());
            Application->DestroyForms();
            return 1;
        }
    }
    // As the program ends: every window destroyed.
    Application->DestroyForms();
    return 0;
}
