// Every click handler of the three windows, run through the control's Click() as a user's click
// is, with the repaint that follows it. Each case starts from a fresh set of forms brought into
// the state a user would have it in; whatever a case must undo between clicks is undone outside
// the timed region.
//
// The time column is a click as the user waits for it: Click() (the handler and the layer's
// drawing into the surface) plus the event round that follows (Qt painting the changed widgets
// and the surface into the window's backing store). The counters click_us and paint_us are the
// two parts, per click. Cases that open a message box include the box: it is built, shown,
// painted once, and then answered at once.
//
// Under callgrind started with --collect-atstart=no only the timed regions are profiled:
//   valgrind --tool=callgrind --collect-atstart=no bench_handlers --benchmark_filter=CASE
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUORVEL_TOGGLE_PROFILE() CALLGRIND_TOGGLE_COLLECT
#else
#define QUORVEL_TOGGLE_PROFILE()
#endif

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "bench_start.h"
#include "platform/application.h"

namespace {

using Clock = std::chrono::steady_clock;

// Presses a button of the next modal box as soon as the box has been painted. Unlike the tests'
// answerer, which polls every 10 ms, this answers in the same event round, so the box's own cost
// is measured and no waiting.
class BoxPresser : public QObject {
  public:
    BoxPresser() {
        qApp->installEventFilter(this);
        fallback_.setSingleShot(true);
        fallback_.setInterval(2000);
        connect(&fallback_, &QTimer::timeout, this, [this] {
            failed_ = true;
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
    }

    void Arm(const QString& caption) {
        caption_ = caption;
        armed_ = true;
        fallback_.start();
    }
    // True when a box was expected and none was answered in time, or the button was missing.
    bool Failed() const { return failed_ || armed_; }
    // True when a box opened that no case expected.
    bool Unexpected() const { return unexpected_; }
    void Disarm() {
        armed_ = false;
        failed_ = false;
        unexpected_ = false;
        fallback_.stop();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint)
            return false;
        QWidget* box = QApplication::activeModalWidget();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!box || !widget || widget->window() != box || box == answering_)
            return false;
        answering_ = box;
        QPointer<QWidget> target = box;
        if (!armed_) {
            // Not the case's box: closed, and the case fails instead of waiting for a user.
            unexpected_ = true;
            QMetaObject::invokeMethod(
                this,
                [target] {
                    if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                        dialog->reject();
                },
                Qt::QueuedConnection);
            return false;
        }
        armed_ = false;
        // Queued, so the paint in progress finishes first.
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                fallback_.stop();
                if (!target)
                    return;
                for (QPushButton* b : target->findChildren<QPushButton*>()) {
                    if (QString(b->text()).remove(u'&') == caption_) {
                        b->click();
                        return;
                    }
                }
                failed_ = true;
                if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                    dialog->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    QString caption_;
    bool armed_ = false;
    bool failed_ = false;
    bool unexpected_ = false;
    QPointer<QWidget> answering_;
    QTimer fallback_;
};

BoxPresser* presser = nullptr;

// The offscreen platform says so each time a window asks to be raised or resized; thousands of
// clicks would bury the figures under that line.
QtMessageHandler previousHandler = nullptr;
void DropPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    previousHandler(type, context, text);
}

// A click the layer ignores (hidden or disabled control) would time nothing; such a case is
// reported as an error rather than as a fast handler.
bool clickIgnored = false;
void Press(TControl* control) {
    if (!control->Showing() || !control->Enabled())
        clickIgnored = true;
    control->Click();
}
void Press(TMenuItem* item) {
    item->Click();
}

struct Case {
    std::string name;
    std::function<void()> setup;  // once, before the first click
    std::function<void()> click;
    std::function<void()> reset = {};  // after each click, outside the timed region; may be empty
    const char* press = nullptr;       // the button that answers the box the click opens
    int iterations = 300;
};

void Fresh() {
    Application->DestroyForms();
    CreateQuorvelForms();
    Form1->SetVisible(true);
    Settle();
}

void RunCase(benchmark::State& state, const Case& c) {
    Fresh();
    presser->Disarm();
    clickIgnored = false;
    if (c.setup)
        c.setup();
    Settle();
    if (clickIgnored || presser->Unexpected()) {
        state.SkipWithError(clickIgnored ? "a click of the set-up was ignored"
                                         : "the set-up opened a message box");
        return;
    }
    double clickSeconds = 0, paintSeconds = 0;
    for (auto _ : state) {
        if (c.press)
            presser->Arm(QString::fromLatin1(c.press));
        QUORVEL_TOGGLE_PROFILE();
        const auto clickStart = Clock::now();
        c.click();
        const auto clickEnd = Clock::now();
        QApplication::processEvents();
        const auto paintEnd = Clock::now();
        QUORVEL_TOGGLE_PROFILE();
        const double click = std::chrono::duration<double>(clickEnd - clickStart).count();
        const double paint = std::chrono::duration<double>(paintEnd - clickEnd).count();
        clickSeconds += click;
        paintSeconds += paint;
        state.SetIterationTime(click + paint);
        const char* error = nullptr;
        if (clickIgnored)
            error = "the click was ignored (control hidden or disabled)";
        else if (presser->Unexpected())
            error = "the click opened a message box";
        else if (c.press && presser->Failed())
            error = "the expected message box was not answered";
        presser->Disarm();
        if (error) {
            state.SkipWithError(error);
            break;
        }
        if (c.reset) {
            c.reset();
            Settle();
        }
    }
    state.counters["click_us"] =
        benchmark::Counter(clickSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["paint_us"] =
        benchmark::Counter(paintSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

// ---- States of the models window, each reached by the user's own clicks.

void Models() {
    Form2->SetVisible(true);
}
void DemandLesson() {
    Models();
    Press(Form2->I1);
}
void DemandGrid() {
    DemandLesson();
    Press(Form2->Button11);
}
void DemandLine() {
    DemandGrid();
    Press(Form2->Button4);
}
void SupplyLesson() {
    Models();
    Press(Form2->N21);
}
void SupplyGrid() {
    SupplyLesson();
    Press(Form2->Button22);
}
void SupplyLine() {
    SupplyGrid();
    Press(Form2->Button13);
}
void EquilibriumGrid() {
    Models();
    Press(Form2->N31);
    Press(Form2->Button23);
}
void EquilibriumBothLines() {
    EquilibriumGrid();
    Press(Form2->Button24);
    Press(Form2->Button25);
}

// A calculator with a number typed. Each click gets a new number, as from a user typing one: the
// same text twice would leave the result panel's caption unchanged and skip its repaint.
Case Calculator(std::string name, void (*lesson)(), TButton* TForm2::*button, TEdit* TForm2::*field,
                const char* a, const char* b) {
    const auto type = [field, a, b] {
        TEdit* edit = Form2->*field;
        edit->SetText(edit->Text() == a ? b : a);
    };
    return {std::move(name),
            [lesson, type] {
                lesson();
                type();
            },
            [button] { Press(Form2->*button); }, type};
}

void ReopenTasks() {
    Press(Form3->Button1);
    Form3->SetVisible(true);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto add = [&cases](Case c) { cases.push_back(std::move(c)); };

    // ---- Main window
    const auto models = [] { Press(Form1->Button2); };
    const auto modelsMenu = [] { Press(Form1->N1); };
    const auto tasks = [] { Press(Form1->Button3); };
    const auto tasksMenu = [] { Press(Form1->N2); };
    const auto fromTasks = [] {
        Form2->SetVisible(false);
        Form3->SetVisible(true);
    };
    const auto fromModels = [] {
        Form3->SetVisible(false);
        Form2->SetVisible(true);
    };
    add({"Form1.Button2Click/models_replace_tasks", fromTasks, models, fromTasks});
    add({"Form1.N1Click/models_replace_tasks", fromTasks, modelsMenu, fromTasks});
    add({"Form1.Button3Click/tasks_replace_models", fromModels, tasks, fromModels});
    add({"Form1.N2Click/tasks_replace_models", fromModels, tasksMenu, fromModels});
    // A window's first showing after launch, with a new set of forms between clicks.
    add({"Form1.Button2Click/models_first_showing", nullptr, models, Fresh, nullptr, 40});
    add({"Form1.Button3Click/tasks_first_showing", nullptr, tasks, Fresh, nullptr, 40});
    add({"Form1.Button4Click/help_hint_box", nullptr, [] { Press(Form1->Button4); }, nullptr,
         "OK"});
    add({"Form1.N3Click/help_hint_box", nullptr, [] { Press(Form1->N3); }, nullptr, "OK"});
    add({"Form1.Button1Click/exit_box_answered_no", nullptr, [] { Press(Form1->Button1); }, nullptr,
         "No"});
    add({"Form1.N4Click/exit_box_answered_no", nullptr, [] { Press(Form1->N4); }, nullptr, "No"});
    // Outside the event loop the main form's Close only marks the application as ending.
    add({"Form1.Button1Click/exit_box_answered_yes", nullptr, [] { Press(Form1->Button1); },
         nullptr, "Yes"});

    // ---- Models window: lesson choice (the clearing fill), reset, leaving
    const auto startScreen = [] {
        Press(Form2->Button1);
        Form2->SetVisible(true);
    };
    add({"Form2.I1Click/from_start_screen", Models, [] { Press(Form2->I1); }, startScreen});
    add({"Form2.N21Click/from_start_screen", Models, [] { Press(Form2->N21); }, startScreen});
    add({"Form2.N31Click/from_start_screen", Models, [] { Press(Form2->N31); }, startScreen});
    add({"Form2.I1Click/from_supply_grid", SupplyGrid, [] { Press(Form2->I1); },
         [] {
             Press(Form2->N21);
             Press(Form2->Button22);
         }});
    add({"Form2.N21Click/from_demand_grid", DemandGrid, [] { Press(Form2->N21); },
         [] {
             Press(Form2->I1);
             Press(Form2->Button11);
         }});
    add({"Form2.N31Click/from_demand_grid", DemandGrid, [] { Press(Form2->N31); },
         [] {
             Press(Form2->I1);
             Press(Form2->Button11);
         }});
    add({"Form2.I1Click/same_lesson_again", DemandLine, [] { Press(Form2->I1); }, nullptr});
    const auto demandWorked = [] {
        Press(Form2->Button11);
        Press(Form2->Button4);
        Form2->Edit1->SetText("12");
        Press(Form2->Button3);
        Press(Form2->Button7);
    };
    add({"Form2.Button2Click/reset_worked_demand_lesson", DemandLesson,
         [] { Press(Form2->Button2); }, demandWorked});
    const auto equilibriumWorked = [] {
        Press(Form2->Button23);
        Press(Form2->Button24);
        Press(Form2->Button25);
        Press(Form2->Button7);
    };
    add({"Form2.Button2Click/reset_worked_equilibrium_lesson",
         [] {
             Models();
             Press(Form2->N31);
         },
         [] { Press(Form2->Button2); }, equilibriumWorked});
    const auto backToDemand = [] {
        Form2->SetVisible(true);
        Press(Form2->I1);
        Press(Form2->Button11);
    };
    add({"Form2.Button1Click/leave_demand_lesson", DemandGrid, [] { Press(Form2->Button1); },
         backToDemand});
    add({"Form2.N5Click/leave_demand_lesson", DemandGrid, [] { Press(Form2->N5); }, backToDemand});

    // ---- The grid: drawn over itself when pressed again
    add({"Form2.Button11Click/demand_grid", DemandLesson, [] { Press(Form2->Button11); }});
    add({"Form2.Button22Click/supply_grid", SupplyLesson, [] { Press(Form2->Button22); }});
    add({"Form2.Button23Click/equilibrium_grid",
         [] {
             Models();
             Press(Form2->N31);
         },
         [] { Press(Form2->Button23); }});

    // ---- Demand lesson
    add({"Form2.Button4Click/demand_line", DemandGrid, [] { Press(Form2->Button4); }});
    add({"Form2.Button9Click/elastic_demand", DemandGrid, [] { Press(Form2->Button9); }});
    add({"Form2.Button10Click/inelastic_demand", DemandGrid, [] { Press(Form2->Button10); }});
    add({"Form2.Button5Click/dots_price_falls", DemandLine, [] { Press(Form2->Button5); }});
    add({"Form2.Button6Click/dots_price_rises", DemandLine, [] { Press(Form2->Button6); }});
    add(Calculator("Form2.Button3Click/quantity_for_typed_price", DemandLine, &TForm2::Button3,
                   &TForm2::Edit1, "12", "13"));
    add(Calculator("Form2.Button12Click/price_for_typed_quantity", DemandLine, &TForm2::Button12,
                   &TForm2::Edit2, "40", "41"));
    add({"Form2.Button3Click/empty_price_box", DemandLine, [] { Press(Form2->Button3); }, nullptr,
         "OK"});
    add({"Form2.Button12Click/empty_quantity_box", DemandLine, [] { Press(Form2->Button12); },
         nullptr, "OK"});
    add({"Form2.Button3Click/unreadable_price_error_box",
         [] {
             DemandLine();
             Form2->Edit1->SetText("12 руб.");
         },
         [] { Press(Form2->Button3); }, nullptr, "OK"});

    // ---- Supply lesson; the elasticity buttons disable themselves, so they are enabled again
    add({"Form2.Button13Click/supply_line", SupplyGrid, [] { Press(Form2->Button13); }});
    add({"Form2.Button16Click/elastic_supply", SupplyGrid, [] { Press(Form2->Button16); },
         [] { Form2->Button16->SetEnabled(true); }});
    add({"Form2.Button17Click/inelastic_supply", SupplyGrid, [] { Press(Form2->Button17); },
         [] { Form2->Button17->SetEnabled(true); }});
    add({"Form2.Button18Click/dots_price_rises", SupplyLine, [] { Press(Form2->Button18); }});
    add({"Form2.Button19Click/dots_price_falls", SupplyLine, [] { Press(Form2->Button19); }});
    add(Calculator("Form2.Button20Click/quantity_for_typed_price", SupplyLine, &TForm2::Button20,
                   &TForm2::Edit1, "30", "31"));
    add(Calculator("Form2.Button21Click/price_for_typed_quantity", SupplyLine, &TForm2::Button21,
                   &TForm2::Edit2, "50", "51"));
    add({"Form2.Button20Click/empty_price_box", SupplyLine, [] { Press(Form2->Button20); }, nullptr,
         "OK"});
    add({"Form2.Button21Click/empty_quantity_box", SupplyLine, [] { Press(Form2->Button21); },
         nullptr, "OK"});

    // ---- Curve shifts: each disables itself, so it is enabled again between clicks
    struct Shift {
        const char* name;
        TButton* TForm2::*button;
        TButton* TForm2::*twin;
        void (*lesson)();
    };
    const Shift shifts[] = {{"Button7Click", &TForm2::Button7, &TForm2::Button8, DemandLine},
                            {"Button8Click", &TForm2::Button8, &TForm2::Button7, DemandLine},
                            {"Button14Click", &TForm2::Button14, &TForm2::Button15, SupplyLine},
                            {"Button15Click", &TForm2::Button15, &TForm2::Button14, SupplyLine}};
    for (const Shift& s : shifts) {
        const auto click = [b = s.button] { Press(Form2->*b); };
        const auto enable = [b = s.button] { (Form2->*b)->SetEnabled(true); };
        add({std::string("Form2.") + s.name + "/own_lesson", s.lesson, click, enable});
        // The outcome text is set anew each time.
        add({std::string("Form2.") + s.name + "/equilibrium_outcome", EquilibriumBothLines, click,
             [enable] {
                 enable();
                 Form2->Panel10->SetCaption("");
             }});
        add({std::string("Form2.") + s.name + "/equilibrium_refusal_box",
             [twin = s.twin] {
                 EquilibriumBothLines();
                 Press(Form2->*twin);
             },
             click, nullptr, "OK"});
    }

    // ---- Equilibrium lesson; the equilibrium text is set anew each time
    add({"Form2.Button24Click/demand_line_and_text", EquilibriumGrid,
         [] { Press(Form2->Button24); }, [] { Form2->Panel9->SetCaption(""); }});
    add({"Form2.Button25Click/supply_line_and_text",
         [] {
             EquilibriumGrid();
             Press(Form2->Button24);
         },
         [] { Press(Form2->Button25); }, [] { Form2->Panel9->SetCaption(""); }});

    // ---- Tasks window. A sheet is built only while its label still reads its title, so the
    // "first" cases put the title back between clicks.
    struct Section {
        const char* name;
        std::function<void()> click;
        TLabel* TForm3::*label;
    };
    const Section sections[] = {
        {"Button2Click", [] { Press(Form3->Button2); }, &TForm3::Label1},
        {"I1Click", [] { Press(Form3->I1); }, &TForm3::Label1},
        {"Button3Click", [] { Press(Form3->Button3); }, &TForm3::Label2},
        {"II1Click", [] { Press(Form3->II1); }, &TForm3::Label2},
        {"Button4Click", [] { Press(Form3->Button4); }, &TForm3::Label3},
        {"III1Click", [] { Press(Form3->III1); }, &TForm3::Label3},
    };
    const auto tasksOpen = [] { Form3->SetVisible(true); };
    for (const Section& s : sections) {
        auto title = std::make_shared<String>();
        add({std::string("Form3.") + s.name + "/first_time_builds_sheet",
             [tasksOpen, title, label = s.label] {
                 tasksOpen();
                 *title = (Form3->*label)->Caption();
             },
             s.click,
             [title, label = s.label] {
                 ReopenTasks();
                 (Form3->*label)->SetCaption(*title);
             }});
        add({std::string("Form3.") + s.name + "/sheet_already_built",
             [tasksOpen, click = s.click] {
                 tasksOpen();
                 click();
                 ReopenTasks();
             },
             s.click, ReopenTasks});
    }
    add({"Form3.N1Click/sections_dropdown_opens", tasksOpen, [] { Press(Form3->N1); },
         ReopenTasks});
    add({"Form3.Button1Click/leave", tasksOpen, [] { Press(Form3->Button1); }, tasksOpen});
    add({"Form3.N4Click/leave", tasksOpen, [] { Press(Form3->N4); }, tasksOpen});
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchmarks(argc, argv, "bench_handlers"))
        return 1;
    previousHandler = qInstallMessageHandler(DropPlatformWarnings);
    presser = new BoxPresser;

    static const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        auto* b = benchmark::RegisterBenchmark(c.name.c_str(), RunCase, c);
        b->Unit(benchmark::kMicrosecond);
        // Timed by hand: the resetting between clicks, often dearer than the click, stays out.
        b->UseManualTime();
        // A fixed count: with the untimed resetting an adaptive count would run for minutes.
        b->Iterations(c.iterations);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyForms();
    delete presser;
    return 0;
}
