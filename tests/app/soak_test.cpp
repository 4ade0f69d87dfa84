// A long seeded random run over the three windows: clicks on any control (hidden and disabled
// ones included), menu choices, typed texts of every kind, windows shown and hidden, every box
// answered; after each event the program's invariants are checked.
//
// The run's length and seed come from this test program's environment only:
//   QUORVEL_SOAK_EVENTS=10000000 QUORVEL_SOAK_SEED=12345 soak_test
// A failure prints the seed, the event's index and the events before it, so it can be replayed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/numbers.h"
#include "support/memory.h"
#include "support/modal.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_SOAK_SANITIZED 1
#endif
#endif

constexpr std::uint64_t kDefaultSeed = 0x51a7e5eedULL;
#ifdef QUORVEL_SOAK_SANITIZED
// Under the sanitizers 100,000 events take over a minute; the full length runs in the plain
// build, and this shorter run looks for memory and undefined-behaviour faults.
constexpr std::uint64_t kDefaultEvents = 40000;
#else
constexpr std::uint64_t kDefaultEvents = 100000;
#endif
// Shorter runs cannot be expected to reach every handler and every kind of box.
constexpr std::uint64_t kCoverageEvents = 20000;
constexpr std::size_t kEventsShownOnFailure = 20;
// One event that takes this long is a hang, not slowness.
constexpr std::chrono::seconds kHangLimit{60};

std::optional<std::uint64_t> FromEnvironment(const char* name, std::string& problem) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (*end != '\0')
        problem += std::string(name) + "=" + text + " is not a number. ";
    return value;
}

// Own draws from the engine: the standard distributions differ between libraries, and a seed
// must replay the same run wherever it is built.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
    bool Chance(int percent) { return Below(100) < std::uint64_t(percent); }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(items.size())];
    }

  private:
    std::mt19937_64 engine_;
};

// ---- Texts typed into the edit fields -------------------------------------------------------

std::string Digits(Draw& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += char('0' + d.Below(10));
    return s;
}

std::string Number(Draw& d) {
    std::string s;
    if (d.Chance(20))
        s += d.Chance(50) ? "-" : "+";
    s += Digits(d, 1 + int(d.Below(d.Chance(80) ? 3 : 17)));
    if (d.Chance(40)) {
        s += d.Chance(70) ? "." : ",";  // both separators: one of them is the user's
        s += Digits(d, 1 + int(d.Below(4)));
    }
    if (d.Chance(10)) {
        s += d.Chance(50) ? "e" : "E";
        if (d.Chance(40))
            s += d.Chance(50) ? "-" : "+";
        s += std::to_string(d.Below(d.Chance(50) ? 20 : 400));
    }
    return s;
}

const std::vector<std::string> kOddTexts = {
    "",      " ",       "   ",    "\t30",  "30\t",   " 30 ",     "  12.5  ",  "12,5",
    "1e308", "9e307",   "-9e307", "1e309", "-1E400", "1e-400",   "0",         "-0",
    ".5",    "5.",      ",",      ".",     "e5",     "1e",       "1e+",       "--1",
    "1 000", "1,000.5", "0x10",   "inf",   "nan",    "тридцать", "30 руб.",   "３０",
    "Ⅻ",     "💶",       "'",      "''",    "%s",     "&OK",      "<b>30</b>", "\\",
};

std::string Garbage(Draw& d) {
    static const std::vector<std::string> pieces = {"a",  "Z", "0",  "7", " ",
                                                    "\t", ".", ",",  "+", "-",
                                                    "e",  "Е", "ц",  "Ж", "ё",
                                                    "€",  "'", "\"", "%", "&",
                                                    "?",  "!", "(",  "»", std::string(1, '\0')};
    std::string s;
    const int n = 1 + int(d.Below(12));
    for (int i = 0; i < n; ++i)
        s += d.Pick(pieces);
    return s;
}

std::string LongText(Draw& d) {
    const int n = 200 + int(d.Below(3000));
    switch (d.Below(4)) {
        case 0:
            return Digits(d, n);  // beyond a double's range once it has more than 309 digits
        case 1:
            return "0." + Digits(d, n);
        case 2:
            return std::string(n, ' ') + "30" + std::string(d.Below(50), ' ');
        default: {
            std::string s;
            while (int(s.size()) < n)
                s += "Цена ";
            return s;
        }
    }
}

// A megabyte pasted in: rare, each takes the edit field tens of milliseconds to lay out.
std::string MegabyteText(Draw& d) {
    constexpr std::size_t kMegabyte = 1 << 20;
    switch (d.Below(4)) {
        case 0:
            return std::string(kMegabyte, '0');
        case 1:
            return std::string(kMegabyte, 'a');
        case 2:
            return std::string(kMegabyte / 2, ' ') + "30" + std::string(kMegabyte / 2, ' ');
        default:
            return "12" + std::string(1, '\0') + "3" + std::string(kMegabyte, '9');
    }
}

std::string TypedText(Draw& d) {
    const auto roll = d.Below(100);
    if (roll < 70)
        return Number(d);
    if (roll < 85)
        return d.Pick(kOddTexts);
    if (roll < 97)
        return Garbage(d);
    return d.Below(40) == 0 ? MegabyteText(d) : LongText(d);
}

// The error box quotes a long entry by its first characters and an ellipsis, and shows a NUL as
// the symbol for NUL.
std::string QuotedEntry(const std::string& text) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (lead && ++chars > kQuotedChars)
            return out + "\xE2\x80\xA6";
        out += text[i] == '\0' ? std::string("\xE2\x90\x80") : std::string(1, text[i]);
    }
    return out;
}

// Shown in the failure report: texts can be long and hold tabs and CRs.
std::string Quoted(const std::string& s) {
    std::size_t shown = std::min<std::size_t>(s.size(), 60);
    while (shown < s.size() && (static_cast<unsigned char>(s[shown]) & 0xC0) == 0x80)
        --shown;  // not inside a UTF-8 sequence
    std::string out = "\"";
    for (std::size_t i = 0; i < shown; ++i)
        out += s[i] == '\t'   ? std::string("\\t")
               : s[i] == '\r' ? std::string("\\r")
                              : std::string(1, s[i]);
    if (shown < s.size())
        out += "…(" + std::to_string(s.size()) + " bytes)";
    return out + "\"";
}

// ---- The boxes the handlers open -------------------------------------------------------------

enum class BoxKind {
    HelpHint,
    ExitConfirmation,
    EmptyPrice,
    EmptyDemandQuantity,
    EmptySupplyQuantity,
    ChooseSupplyShift,
    ChooseDemandShift,
    ConversionError,
    OverflowError,
    Count
};

const char* KindName(BoxKind k) {
    static const char* const names[] = {"help hint",
                                        "exit confirmation",
                                        "empty price",
                                        "empty demand quantity",
                                        "empty supply quantity",
                                        "supply shift refusal",
                                        "demand shift refusal",
                                        "conversion error",
                                        "overflow error"};
    return names[int(k)];
}

struct ExpectedBox {
    BoxKind kind;
    std::string caption;
    std::string text;
    std::string icon;
    std::vector<std::string> buttons;
};

ExpectedBox Plain(BoxKind kind, std::string text) {
    return {kind, "Quorvel", std::move(text), "", {"OK"}};
}

ExpectedBox ErrorBox(BoxKind kind, std::string text) {
    return {kind, "Quorvel", std::move(text), "stop", {"OK"}};
}

// ---- Snapshots of every control --------------------------------------------------------------

struct ControlState {
    bool visible, enabled;
    String caption;
    bool operator==(const ControlState&) const = default;
};

struct Snapshot {
    std::array<bool, 3> formsVisible{};
    std::vector<ControlState> controls;
};

std::vector<TForm*> Forms() {
    return {Form1, Form2, Form3};
}

// Fills `s` in place: the captions keep their buffers from one event to the next.
void Take(Snapshot& s) {
    const auto forms = Forms();
    std::size_t n = 0;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        s.formsVisible[i] = forms[i]->Visible();
        for (const TControl* c : forms[i]->AllControls()) {
            if (n == s.controls.size())
                s.controls.emplace_back();
            ControlState& state = s.controls[n++];
            state.visible = c->Visible();
            state.enabled = c->Enabled();
            state.caption = c->Caption();
        }
    }
}

std::string FormName(const TForm* f) {
    return f == Form1 ? "Form1" : f == Form2 ? "Form2" : "Form3";
}

// Names every control whose state differs between two snapshots.
std::string Differences(const Snapshot& before, const Snapshot& after) {
    std::string out;
    std::size_t i = 0;
    for (TForm* f : Forms()) {
        for (const TControl* c : f->AllControls()) {
            const ControlState& a = before.controls[i];
            const ControlState& b = after.controls[i];
            ++i;
            if (a == b)
                continue;
            out += " " + FormName(f) + "." + c->Name() + ":";
            if (a.visible != b.visible)
                out += b.visible ? " shown" : " hidden";
            if (a.enabled != b.enabled)
                out += b.enabled ? " enabled" : " disabled";
            if (a.caption != b.caption)
                out += " " + Quoted(a.caption) + " -> " + Quoted(b.caption);
            out += ";";
        }
    }
    return out;
}

// ---- The run's record, shared with the hang watch --------------------------------------------

class RunLog {
  public:
    explicit RunLog(std::uint64_t seed) : seed_(seed) {}

    void Begin(std::uint64_t index, std::string what) {
        std::lock_guard lock(mutex_);
        index_ = index;
        recent_.push_back(std::to_string(index) + ": " + std::move(what));
        if (recent_.size() > kEventsShownOnFailure)
            recent_.pop_front();
        ++progress_;
    }

    std::string Report() const {
        std::lock_guard lock(mutex_);
        std::ostringstream out;
        out << "soak seed " << seed_ << ", event " << index_
            << " (replay: QUORVEL_SOAK_SEED=" << seed_ << " QUORVEL_SOAK_EVENTS=" << index_ + 1
            << "); the last events:\n";
        for (const std::string& e : recent_)
            out << "  " << e << "\n";
        return out.str();
    }

    // Aborts the test program when one event has not finished within the limit: a hang would
    // otherwise only end at CTest's timeout, without saying where.
    void WatchForHangs() {
        watch_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!done_) {
                const std::uint64_t seen = progress_;
                // Looks every so often rather than being woken by every event.
                if (ended_.wait_for(lock, kHangLimit, [&] { return done_; }) || progress_ != seen)
                    continue;
                lock.unlock();
                std::fprintf(stderr, "soak: no progress for %lld s, the program hangs\n%s",
                             static_cast<long long>(kHangLimit.count()), Report().c_str());
                std::fflush(stderr);
                std::abort();
            }
        });
    }

    ~RunLog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (watch_.joinable())
            watch_.join();
    }

  private:
    const std::uint64_t seed_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::uint64_t index_ = 0;
    std::uint64_t progress_ = 0;
    bool done_ = false;
    std::deque<std::string> recent_;
    std::thread watch_;
};

// ---- The program's texts that the invariants compare against --------------------------------

const std::set<String> kOutcomeTexts = {
    "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)",
    "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось",
    "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)",
    "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось.",
    "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.",
    "Равновесная цена уменьшилась (до 25 руб.), кол-во товара уменьшилось (до 40 шт.)",
    "Равновесная цена уменьшилась (до 25 руб.), кол-во товара увеличилось (до 60 шт.)",
    "Равновесная цена увеличилась (до 35 руб.), кол-во товара уменьшилось (до 40 шт.)",
    "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.)",
};

const std::set<String> kEquilibriumTexts = {
    "",
    "Равновесная цена составляет 30 руб., равновеснок кол-во товара 50 шт.",
    "Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт.",
};

enum class Screen { Start, Demand, Supply, Equilibrium };

const char* ScreenName(Screen s) {
    static const char* const names[] = {"start", "demand", "supply", "equilibrium"};
    return names[int(s)];
}

const std::map<Screen, std::set<String>> kStatusCaptions = {
    {Screen::Start, {""}},
    {Screen::Demand,
     {"", "График спроса", "Эластичность спроса", "           Эластичность спроса"}},
    {Screen::Supply,
     {"", "График предложения", "Эластичность предложения", "           Эластичность предложения"}},
    {Screen::Equilibrium, {"", "Равновесие спроса и предложения"}},
};

// The controls of the models window that each lesson shows; every other one is hidden there.
// The start hint Label3 comes and goes with the grid and is checked apart.
const std::map<Screen, std::set<String>> kLessonShows = {
    {Screen::Demand,
     {"Button1",   "Button2",   "Button3",   "Button4",  "Button5",  "Button6", "Button7",
      "Button8",   "Button9",   "Button10",  "Button11", "Button12", "Edit1",   "Edit2",
      "GroupBox1", "GroupBox2", "GroupBox3", "Panel1",   "Panel2",   "Panel3",  "Panel4",
      "Panel5",    "Panel6",    "Panel7",    "Panel8",   "Label2"}},
    {Screen::Supply,
     {"Button1",   "Button2",   "Button13",  "Button14", "Button15", "Button16", "Button17",
      "Button18",  "Button19",  "Button20",  "Button21", "Button22", "Edit1",    "Edit2",
      "GroupBox1", "GroupBox2", "GroupBox3", "Panel1",   "Panel2",   "Panel3",   "Panel4",
      "Panel5",    "Panel6",    "Panel7",    "Panel8",   "Label2"}},
    {Screen::Equilibrium,
     {"Button1", "Button2", "Button7", "Button8", "Button14", "Button15", "Button23", "Button24",
      "Button25", "GroupBox1", "GroupBox2", "GroupBox3", "Panel3", "Panel4", "Panel5", "Panel6",
      "Panel9", "Panel10", "Label2"}},
};

struct LessonTexts {
    const char *group1, *group2, *group3, *panel1, *panel7;
};
const std::map<Screen, LessonTexts> kLessonTexts = {
    {Screen::Demand,
     {"Измерение и изменение величины спроса", "Изменение спроса", "Эластичность спроса по цене",
      "Величина спроса при цене", "Цена при величине спроса"}},
    {Screen::Supply,
     {"Измерение и изменение величины предложения", "Эластичность предложения по цене",
      "Изменение предложения", "Величина предложения при цене", "Цена при величине предложения"}},
    {Screen::Equilibrium,
     {"Измерение и изменение равновесной цены", "Изменение спроса", "Изменение предложения",
      nullptr, nullptr}},
};

const String kSectionTitles[3] = {
    "Раздел I. Изменение и измерение спроса",
    "Раздел II. Изменение и измерение предложения",
    "Раздел III. Взаимодействие спроса и предложения",
};

// What each drawing step of the models window enables and disables, by name (shifts, the
// calculators and the screens are checked apart).
struct StepEffect {
    const char* button;
    std::vector<const char*> enables, disables;
};
const std::vector<StepEffect> kStepEffects = {
    {"Button11", {"Button4", "Button9", "Button10"}, {}},
    {"Button22", {"Button13", "Button16", "Button17"}, {}},
    {"Button23", {"Button24"}, {}},
    {"Button4",
     {"Button3", "Button5", "Button6", "Button7", "Button8", "Button12", "Edit1", "Edit2"},
     {"Button9", "Button10"}},
    {"Button9", {}, {"Button4"}},
    {"Button10", {}, {"Button4"}},
    {"Button13",
     {"Button14", "Button15", "Button18", "Button19", "Button20", "Button21", "Edit1", "Edit2"},
     {"Button16", "Button17"}},
    {"Button16", {}, {"Button13", "Button16"}},
    {"Button17", {}, {"Button13", "Button17"}},
    {"Button24", {"Button25"}, {}},
    {"Button25", {"Button7", "Button8", "Button14", "Button15"}, {}},
    {"Button2", {}, {"Button3",  "Button4",  "Button5",  "Button6",  "Button7",  "Button8",
                     "Button9",  "Button10", "Button12", "Button13", "Button14", "Button15",
                     "Button16", "Button17", "Button18", "Button19", "Button20", "Button21",
                     "Button24", "Button25", "Edit1",    "Edit2"}},
};

// ---- The soak itself -------------------------------------------------------------------------

struct Calculator {
    TButton* button;
    TEdit* field;
    TPanel* result;
    BoxKind whenEmpty;
    const char* emptyMessage;
    double (*rule)(double);  // of the market model; the caller checks the range
};

// The message is built only when the condition fails: the checks run after every event.
#define SOAK_REQUIRE(condition, message) \
    do {                                 \
        if (!(condition))                \
            Problem(message);            \
    } while (false)

class Soak {
  public:
    Soak(std::uint64_t seed, RunLog& log) : draw_(seed), log_(log) {
        for (TForm* f : Forms())
            for (TControl* c : f->AllControls())
                if (c != Form1->Button1 && c != Form1->Button4)  // boxes every time: rare events
                    controls_.push_back(c);
        for (TForm* f : Forms())
            CollectMenu(f, f->Menu()->Items());
        TForm2& m = *Form2;
        calculators_ = {
            {m.Button3, m.Edit1, m.Panel2, BoxKind::EmptyPrice, "     Введите цену!     ",
             [](double p) { return 110 - 2 * p; }},
            {m.Button12, m.Edit2, m.Panel8, BoxKind::EmptyDemandQuantity,
             "  Введите величину спроса!     ", [](double q) { return -0.5 * q + 55; }},
            {m.Button20, m.Edit1, m.Panel2, BoxKind::EmptyPrice, "     Введите цену!     ",
             [](double p) { return 2 * p - 10; }},
            {m.Button21, m.Edit2, m.Panel8, BoxKind::EmptySupplyQuantity,
             "  Введите величину предложения!     ", [](double q) { return 0.5 * q + 5; }},
        };
        built_.fill(std::nullopt);
        for (const auto& [screen, names] : kLessonShows)
            for (const TControl* c : m.AllControls())
                lessonShows_[screen].push_back(names.contains(c->Name()));
    }

    // Runs one event and checks afterwards; returns the problems found (empty: all well).
    std::vector<std::string> Step(std::uint64_t index) {
        problems_.clear();
        expectedBox_.reset();
        expectUnchanged_ = false;
        formsExpected_ = false;
        afterChecks_.clear();

        std::function<void()> event = Choose();
        log_.Begin(index, description_);
        const bool compare = expectUnchanged_ || !afterChecks_.empty();
        if (compare)
            Take(before_);
        try {
            event();
        } catch (const std::exception& e) {
            Problem(std::string("an exception escaped: ") + e.what());
        } catch (...) {
            Problem("an exception escaped");
        }

        CheckBoxes(boxes_.Take());
        if (compare) {
            Take(after_);
            const Snapshot& before = before_;
            const Snapshot& after = after_;
            if (expectUnchanged_) {
                const std::string diff = Differences(before, after);
                if (!diff.empty())
                    Problem("controls changed although nothing should:" + diff);
                if (!formsExpected_ && after.formsVisible != before.formsVisible)
                    Problem("a window was shown or hidden although nothing should");
            }
            for (const auto& check : afterChecks_)
                check(before, after);
        }
        CheckInvariants();
        return problems_;
    }

    std::string Summary() const {
        std::ostringstream out;
        out << "boxes:";
        for (int k = 0; k < int(BoxKind::Count); ++k)
            out << " " << KindName(BoxKind(k)) << " " << boxCounts_[k] << ";";
        out << "\nhandlers run: " << handlersRun_.size() << " of " << HandlerCount()
            << "; clicks ignored: " << ignored_ << "; texts typed: " << typed_;
        return out.str();
    }

    // What a run of this length should have reached but did not.
    std::vector<std::string> Unreached() const {
        std::vector<std::string> missing;
        for (int k = 0; k < int(BoxKind::Count); ++k)
            if (boxCounts_[k] == 0)
                missing.push_back(std::string("no ") + KindName(BoxKind(k)) + " box");
        for (TForm* f : Forms()) {
            for (const TControl* c : f->AllControls())
                if (c->OnClick && !handlersRun_.contains(c))
                    missing.push_back(FormName(f) + "." + c->Name() + " never ran");
        }
        for (const auto& [item, form] : menu_)
            if (item->OnClick && !handlersRun_.contains(item))
                missing.push_back(FormName(form) + "." + item->Name() + " never ran");
        return missing;
    }

  private:
    void Problem(std::string text) { problems_.push_back(std::move(text)); }

    void CollectMenu(TForm* form, const std::vector<TMenuItem*>& items) {
        for (TMenuItem* item : items) {
            menu_.emplace_back(item, form);
            CollectMenu(form, item->Items());
        }
    }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (TForm* f : Forms())
            for (const TControl* c : f->AllControls())
                n += bool(c->OnClick);
        for (const auto& entry : menu_)
            n += bool(entry.first->OnClick);
        return n;
    }

    // ---- Choosing an event and what it must do ----

    // The window the user works in: the models or tasks window when one is open.
    static TForm* FocusWindow() {
        if (Form2->Visible())
            return Form2;
        if (Form3->Visible())
            return Form3;
        return Form1;
    }

    // Weights per ten thousand events. Most of the run works in the open window, so that
    // lessons get to their last steps. Showing a window repaints all of it and every box waits
    // for its answer, so those events are kept rarer.
    std::function<void()> Choose() {
        const auto roll = draw_.Below(10000);
        if (roll < 3900)
            return ClickUsable(FocusWindow());
        if (roll < 8000)
            return ClickControl(draw_.Pick(controls_));  // hidden and disabled ones included
        if (roll < 8400)
            return ChooseMenu(draw_.Chance(80) ? FocusWindow() : Form1);
        if (roll < 9750)
            return Type(draw_.Chance(50) ? Form2->Edit1 : Form2->Edit2);
        if (roll < 9830)
            return ClickUsable(Form1);  // switches between the two windows
        if (roll < 9890)
            return CloseWindow(false);
        if (roll < 9910)
            return CloseWindow(true);
        if (roll < 9918)
            return draw_.Chance(50) ? ClickControl(Form1->Button4) : ClickMenu(Form1->N3, Form1);
        if (roll < 9926)
            return draw_.Chance(50) ? ClickControl(Form1->Button1) : ClickMenu(Form1->N4, Form1);
        description_ = "let the window system's pending events run";
        return [] { Application->ProcessMessages(); };
    }

    // What a user would do next in `form`: a control that takes the click and has a handler, or
    // (less often) an item of its menu. Leaving and setbacks weigh less, so that a lesson gets
    // to its last steps and the windows are not shown and hidden all the time; from the main
    // window the models window is opened more often than the tasks window.
    std::function<void()> ClickUsable(TForm* form) {
        if (form == Form1) {
            TForm1& f = *Form1;
            const bool models = draw_.Chance(85);
            if (draw_.Chance(50))
                return ClickControl(models ? f.Button2 : f.Button3);
            return ClickMenu(models ? f.N1 : f.N2, Form1);
        }
        // The tasks window has little to explore: the user soon goes back to the models.
        if (form == Form3 && draw_.Chance(50))
            return ClickUsable(Form1);
        std::vector<std::pair<TObject*, int>> choices;  // weights
        for (TControl* c : controls_)
            if (c->OwnerForm() == form && c->OnClick && Accepts(c))
                choices.emplace_back(c, Leaves(c) ? 1 : Setback(c) || Refused(c) ? 6 : 18);
        for (const auto& [item, owner] : menu_)
            if (owner == form && item->OnClick)
                choices.emplace_back(item, Leaves(item) || Setback(item) ? 1 : 3);
        int total = 0;
        for (const auto& choice : choices)
            total += choice.second;
        int at = int(draw_.Below(total));
        std::size_t i = 0;
        while (at >= choices[i].second)
            at -= choices[i++].second;
        TObject* pick = choices[i].first;
        if (auto* item = dynamic_cast<TMenuItem*>(pick))
            return ClickMenu(item, form);
        return ClickControl(static_cast<TControl*>(pick));
    }

    static bool Leaves(const TObject* o) {
        return o == Form2->Button1 || o == Form2->N5 || o == Form3->Button1 || o == Form3->N4;
    }

    // A shift whose twin has drawn, in the equilibrium lesson: a user tries it now and then.
    static bool Refused(const TObject* o) {
        TForm2& f = *Form2;
        if (!f.Button23->Visible())
            return false;
        return (o == f.Button7 && !f.Button8->Enabled()) ||
               (o == f.Button8 && !f.Button7->Enabled()) ||
               (o == f.Button14 && !f.Button15->Enabled()) ||
               (o == f.Button15 && !f.Button14->Enabled());
    }

    // Reset and a lesson choice undo a lesson's progress.
    static bool Setback(const TObject* o) {
        TForm2& f = *Form2;
        return f.Button2->Visible() && (o == f.Button2 || o == f.I1 || o == f.N21 || o == f.N31);
    }

    static bool Accepts(const TControl* c) {
        if (!c->Showing() || !c->Enabled())
            return false;
        for (const TControl* p = c->Parent(); p; p = p->Parent())
            if (!p->Enabled())
                return false;
        return true;
    }

    std::function<void()> ClickControl(TControl* c) {
        description_ = "click " + FormName(c->OwnerForm()) + "." + c->Name();
        if (!Accepts(c)) {
            description_ += c->Showing() ? " (disabled)" : " (not showing)";
            ++ignored_;
            expectUnchanged_ = true;
            return [c] { c->Click(); };
        }
        if (c->OnClick)
            handlersRun_.insert(c);
        Predict(c);
        return [c] { c->Click(); };
    }

    // An item of a window's menu; a user reaches only the menus of windows on screen. The help
    // hint and the exit confirmation of the main menu have events of their own.
    std::function<void()> ChooseMenu(TForm* form) {
        std::vector<TMenuItem*> items;
        for (const auto& [item, owner] : menu_)
            if (owner == form && item != Form1->N3 && item != Form1->N4)
                items.push_back(item);
        return ClickMenu(draw_.Pick(items), form);
    }

    std::function<void()> ClickMenu(TMenuItem* item, TForm* form) {
        description_ =
            "menu " + FormName(form) + "." + item->Name() + " " + Quoted(item->Caption());
        if (item->OnClick)
            handlersRun_.insert(item);
        else
            expectUnchanged_ = true;  // an item that only opens its drop-down, or does nothing
        PredictMenu(item);
        return [item] { item->Click(); };
    }

    std::function<void()> Type(TEdit* field) {
        std::string text = TypedText(draw_);
        description_ = "type " + Quoted(text) + " into Form2." + field->Name();
        ++typed_;
        (field == Form2->Edit1 ? edit1_ : edit2_) = text;
        return [field, text] { field->SetText(text); };
    }

    std::function<void()> CloseWindow(bool byWindowSystem) {
        std::vector<TForm*> open;
        if (Form2->Visible())
            open.push_back(Form2);
        if (Form3->Visible())
            open.push_back(Form3);
        if (open.empty()) {
            description_ = "nothing to close: let pending events run";
            return [] { Application->ProcessMessages(); };
        }
        TForm* form = draw_.Pick(open);
        description_ =
            "close box of " + FormName(form) + (byWindowSystem ? " (window system)" : "");
        ExpectOnlyFormsChange(Form1->Visible(), form == Form2 ? false : Form2->Visible(),
                              form == Form3 ? false : Form3->Visible());
        if (!byWindowSystem)
            return [form] { form->Close(); };
        const QString title = QString::fromStdString(form->Caption());
        return [title] {
            for (QWindow* w : QGuiApplication::topLevelWindows())
                if (w->isVisible() && w->title() == title)
                    w->close();
            Application->ProcessMessages();
        };
    }

    // A handler that only shows or hides windows leaves every control alone.
    void ExpectOnlyFormsChange(bool form1, bool form2, bool form3) {
        expectUnchanged_ = true;
        formsExpected_ = true;
        afterChecks_.push_back([this, form1, form2, form3](const Snapshot&, const Snapshot& after) {
            const std::array<bool, 3> expected{form1, form2, form3};
            if (after.formsVisible != expected)
                Problem("windows visible (Form1, Form2, Form3): " +
                        std::to_string(after.formsVisible[0]) +
                        std::to_string(after.formsVisible[1]) +
                        std::to_string(after.formsVisible[2]) + ", expected " +
                        std::to_string(form1) + std::to_string(form2) + std::to_string(form3));
        });
    }

    void ExpectBox(ExpectedBox box) {
        expectedBox_ = std::move(box);
        // Every box ends its handler's work: empty fields, refusals and unreadable numbers
        // change nothing, and the exit confirmation answered "No" leaves every window as it was.
        expectUnchanged_ = true;
    }

    void PredictMenu(const TMenuItem* item) {
        TForm1& f1 = *Form1;
        TForm2& f2 = *Form2;
        if (item == f1.N1)
            return ExpectOnlyFormsChange(true, true, false);
        if (item == f1.N2)
            return ExpectOnlyFormsChange(true, false, true);
        if (item == f1.N3)
            return ExpectBox(Plain(BoxKind::HelpHint,
                                   "Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1"));
        if (item == f1.N4)
            return ExpectConfirmation();
        if (item == f2.N5)
            return ExpectLeftModels();
        if (item == f2.I1 || item == f2.N21 || item == f2.N31) {
            const Screen s = item == f2.I1    ? Screen::Demand
                             : item == f2.N21 ? Screen::Supply
                                              : Screen::Equilibrium;
            return ExpectLesson(s);
        }
        TForm3& f3 = *Form3;
        if (item == f3.N4)
            return ExpectLeftTasks();
        if (item == f3.N1)
            return ExpectSection(0, false, /*dropDown=*/true);
        if (item == f3.I1)
            return ExpectSection(0, false);
        if (item == f3.II1)
            return ExpectSection(1, false);
        if (item == f3.III1)
            return ExpectSection(2, false);
    }

    void ExpectConfirmation() {
        ExpectBox({BoxKind::ExitConfirmation,
                   "Confirm",
                   "Вы действительно хотите закончить работу?",
                   "question",
                   {"Yes", "No"}});
    }

    // Predicts an accepted click on a control with or without a handler.
    void Predict(const TControl* c) {
        if (!c->OnClick) {
            expectUnchanged_ = true;
            return;
        }
        TForm1& f1 = *Form1;
        if (c == f1.Button2)
            return ExpectOnlyFormsChange(true, true, false);
        if (c == f1.Button3)
            return ExpectOnlyFormsChange(true, false, true);
        if (c == f1.Button4)
            return ExpectBox(Plain(BoxKind::HelpHint,
                                   "Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1"));
        if (c == f1.Button1)
            return ExpectConfirmation();

        TForm2& f2 = *Form2;
        for (const Calculator& calc : calculators_)
            if (c == calc.button)
                return PredictCalculator(calc);
        if (c == f2.Button7 || c == f2.Button8 || c == f2.Button14 || c == f2.Button15)
            return PredictShift(static_cast<const TButton*>(c));
        if (c == f2.Button1)
            return ExpectLeftModels();
        if (c == f2.Button2) {
            edit1_.clear();
            edit2_.clear();
            afterChecks_.push_back([this](const Snapshot&, const Snapshot&) {
                TForm2& f = *Form2;
                SOAK_REQUIRE(f.Label3->Visible(), "the start hint is hidden after \"Сброс\"");
                for (const TPanel* p : {f.Label2, f.Panel2, f.Panel8, f.Panel9, f.Panel10})
                    SOAK_REQUIRE(p->Caption().empty(),
                                 "Form2." + p->Name() + " keeps its caption after \"Сброс\"");
            });
        }
        if (c->OwnerForm() == Form2)
            return ExpectStepEffect(c);

        TForm3& f3 = *Form3;
        if (c == f3.Button1)
            return ExpectLeftTasks();
        if (c == f3.Button2)
            return ExpectSection(0, true);
        if (c == f3.Button3)
            return ExpectSection(1, true);
        if (c == f3.Button4)
            return ExpectSection(2, true);
    }

    void ExpectStepEffect(const TControl* c) {
        for (const StepEffect& effect : kStepEffects) {
            if (c->Name() != effect.button)
                continue;
            afterChecks_.push_back([this, &effect](const Snapshot&, const Snapshot&) {
                for (const char* name : effect.enables)
                    SOAK_REQUIRE(
                        Form2->FindControl(name)->Enabled(),
                        std::string("Form2.") + name + " is disabled after " + effect.button);
                for (const char* name : effect.disables)
                    SOAK_REQUIRE(
                        !Form2->FindControl(name)->Enabled(),
                        std::string("Form2.") + name + " is enabled after " + effect.button);
            });
        }
    }

    void PredictCalculator(const Calculator& calc) {
        const String text = calc.field->Text();
        if (text.empty())
            return ExpectBox(Plain(calc.whenEmpty, calc.emptyMessage));
        double value = 0;
        try {
            value = StrToFloat(text);
        } catch (const EConvertError&) {
            return ExpectBox(
                ErrorBox(BoxKind::ConversionError,
                         "'" + QuotedEntry(text) + "' is not a valid floating point value."));
        } catch (const EOverflow&) {
            return ExpectBox(ErrorBox(BoxKind::OverflowError, "Floating point overflow."));
        }
        double result = calc.rule(value);
        if (!std::isfinite(result))
            return ExpectBox(ErrorBox(BoxKind::OverflowError, "Floating point overflow."));
        const bool quantity = calc.result == Form2->Panel2;
        if (quantity && result < 0)
            result = 0;
        const String shown = FloatToStr(result);
        TPanel* panel = calc.result;
        afterChecks_.push_back([this, panel, shown, text](const Snapshot&, const Snapshot&) {
            if (panel->Caption() != shown)
                Problem("Form2." + panel->Name() + " reads " + Quoted(panel->Caption()) + " for " +
                        Quoted(text) + ", expected " + Quoted(shown));
        });
    }

    void PredictShift(const TButton* b) {
        TForm2& f = *Form2;
        const bool demand = b == f.Button7 || b == f.Button8;
        const TButton* twin = b == f.Button7    ? f.Button8
                              : b == f.Button8  ? f.Button7
                              : b == f.Button14 ? f.Button15
                                                : f.Button14;
        if (!twin->Enabled() && f.Button23->Visible()) {
            if (demand)
                return ExpectBox(
                    Plain(BoxKind::ChooseSupplyShift,
                          "Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!"));
            return ExpectBox(
                Plain(BoxKind::ChooseDemandShift, "Выберите СПРОС ВЫРОС или СПРОС ПОНИЗИЛСЯ!"));
        }
        afterChecks_.push_back([this, b](const Snapshot&, const Snapshot&) {
            if (b->Enabled())
                Problem("Form2." + b->Name() + " is still enabled after drawing its shift");
        });
    }

    void ExpectLeftModels() {
        leftModels_ = true;
        afterChecks_.push_back([this](const Snapshot&, const Snapshot& after) {
            if (after.formsVisible[1])
                Problem("the models window is still visible after its \"Выход\"");
            if (CurrentScreen() != Screen::Start)
                Problem("the models window's \"Выход\" left a lesson screen");
        });
    }

    void ExpectLeftTasks() {
        afterChecks_.push_back([this](const Snapshot&, const Snapshot& after) {
            if (after.formsVisible[2])
                Problem("the tasks window is still visible after its \"Выход\"");
            if (!Form3->Button2->Visible())
                Problem("the tasks window's \"Выход\" did not bring back the section buttons");
        });
    }

    void ExpectLesson(Screen s) {
        afterChecks_.push_back([this, s](const Snapshot&, const Snapshot&) {
            if (CurrentScreen() != s)
                Problem(std::string("choosing the ") + ScreenName(s) + " lesson shows the " +
                        ScreenName(CurrentScreen()) + " screen");
            else if (!Form2->Label3->Visible())
                Problem("the start hint is hidden right after a lesson choice");
        });
    }

    // dropDown: the "Разделы" menu opening, which shows section I without building it.
    void ExpectSection(int section, bool byButton, bool dropDown = false) {
        TLabel* label = SectionLabel(section);
        if (!dropDown && !built_[section] && label->Caption() == kSectionTitles[section])
            builtByButton_[section] = byButton;
        afterChecks_.push_back([this, section, label, dropDown](const Snapshot&, const Snapshot&) {
            if (!label->Visible())
                Problem("Form3." + label->Name() + " is hidden after its section was chosen");
            if (!dropDown && label->Caption() == kSectionTitles[section])
                Problem("Form3." + label->Name() +
                        " still holds only its title after its section "
                        "was chosen");
        });
    }

    static TLabel* SectionLabel(int section) {
        TForm3& f = *Form3;
        return section == 0 ? f.Label1 : section == 1 ? f.Label2 : f.Label3;
    }

    // ---- Checks after every event ----

    void CheckBoxes(const std::vector<SeenBox>& all) {
        const int appeared = int(all.size());
        const int expected = expectedBox_ ? 1 : 0;
        if (appeared != expected) {
            std::string seen;
            for (const SeenBox& b : all)
                seen += " " + Quoted(b.caption) + ": " + Quoted(b.text) + ";";
            Problem(
                std::to_string(appeared) + " boxes appeared, expected " + std::to_string(expected) +
                (expectedBox_ ? " (" + Quoted(expectedBox_->text) + ")" : "") + "; seen:" + seen);
            return;
        }
        if (!expectedBox_)
            return;
        const SeenBox& box = all.back();
        const ExpectedBox& want = *expectedBox_;
        if (box.caption != want.caption || box.text != want.text || box.icon != want.icon ||
            box.buttons != want.buttons)
            Problem("the " + std::string(KindName(want.kind)) + " box reads " +
                    Quoted(box.caption) + ": " + Quoted(box.text) + " (icon " + Quoted(box.icon) +
                    "), expected " + Quoted(want.caption) + ": " + Quoted(want.text) + " (icon " +
                    Quoted(want.icon) + ")");
        ++boxCounts_[int(want.kind)];
    }

    Screen CurrentScreen() const {
        TForm2& f = *Form2;
        if (f.Button11->Visible())
            return Screen::Demand;
        if (f.Button22->Visible())
            return Screen::Supply;
        if (f.Button23->Visible())
            return Screen::Equilibrium;
        return Screen::Start;
    }

    void CheckInvariants() {
        if (Application->Terminated())
            Problem("the program was told to end");
        CheckMainWindow();
        if (Form2->Visible() && Form3->Visible())
            Problem("the models and the tasks window are both visible");
        CheckModelsWindow();
        CheckTasksWindow();
    }

    void CheckMainWindow() {
        TForm1& f = *Form1;
        if (!f.Visible())
            Problem("the main window is hidden");
        for (const TControl* c : f.AllControls())
            if (!c->Visible() || !c->Enabled())
                Problem("Form1." + c->Name() + " is hidden or disabled");
    }

    void CheckModelsWindow() {
        TForm2& f = *Form2;
        for (const TButton* b : {f.Button1, f.Button2, f.Button11, f.Button22, f.Button23})
            SOAK_REQUIRE(b->Enabled(),
                         "Form2." + b->Name() + " (" + b->Caption() + ") is disabled");
        SOAK_REQUIRE(f.Button1->Visible(), "Form2.Button1 (\"Выход\") is hidden");
        SOAK_REQUIRE(f.Button11->Visible() + f.Button22->Visible() + f.Button23->Visible() <= 1,
                     "more than one \"Сетка\" button is visible");

        const Screen screen = CurrentScreen();
        if (screen == Screen::Start) {
            // At creation some panels inside the hidden group boxes are visible; leaving hides
            // them one by one.
            for (const TControl* c : leftModels_ ? f.AllControls() : f.Controls()) {
                const bool shows = c == f.Label1 || c == f.Image1 || c == f.Button1;
                SOAK_REQUIRE(c->Visible() == shows, "start screen: Form2." + c->Name() +
                                                        (shows ? " is hidden" : " is visible"));
            }
        } else {
            const std::vector<bool>& shows = lessonShows_.at(screen);
            const std::vector<TControl*>& all = f.AllControls();
            for (std::size_t i = 0; i < all.size(); ++i) {
                const TControl* c = all[i];
                if (c == f.Label3)
                    continue;
                SOAK_REQUIRE(c->Visible() == shows[i],
                             std::string(ScreenName(screen)) + " lesson: Form2." + c->Name() +
                                 (c->Visible() ? " is visible" : " is hidden"));
            }
            const LessonTexts& texts = kLessonTexts.at(screen);
            SOAK_REQUIRE(
                f.GroupBox1->Caption() == texts.group1 && f.GroupBox2->Caption() == texts.group2 &&
                    f.GroupBox3->Caption() == texts.group3,
                std::string(ScreenName(screen)) + " lesson: a group box has a wrong caption");
            if (texts.panel1)
                SOAK_REQUIRE(
                    f.Panel1->Caption() == texts.panel1 && f.Panel7->Caption() == texts.panel7,
                    std::string(ScreenName(screen)) + " lesson: a calculator has a wrong caption");
            CheckLessonSteps(screen);
        }

        SOAK_REQUIRE(kStatusCaptions.at(screen).contains(f.Label2->Caption()),
                     std::string(ScreenName(screen)) + " screen: the status panel reads " +
                         Quoted(f.Label2->Caption()));
        SOAK_REQUIRE(f.Panel10->Caption().empty() || kOutcomeTexts.contains(f.Panel10->Caption()),
                     "the outcome panel reads " + Quoted(f.Panel10->Caption()));
        SOAK_REQUIRE(kEquilibriumTexts.contains(f.Panel9->Caption()),
                     "the equilibrium panel reads " + Quoted(f.Panel9->Caption()));
        CheckResult(*f.Panel2, true);
        CheckResult(*f.Panel8, false);
        SOAK_REQUIRE(f.Edit1->Text() == edit1_,
                     "Form2.Edit1 reads " + Quoted(f.Edit1->Text()) + ", typed " + Quoted(edit1_));
        SOAK_REQUIRE(f.Edit2->Text() == edit2_,
                     "Form2.Edit2 reads " + Quoted(f.Edit2->Text()) + ", typed " + Quoted(edit2_));
    }

    // What the order of a lesson's steps guarantees about its buttons.
    void CheckLessonSteps(Screen screen) {
        TForm2& f = *Form2;
        const bool hint = f.Label3->Visible();  // shown by a choice or "Сброс", hidden by the grid
        std::vector<const TControl*> steps;
        const char* name = ScreenName(screen);
        if (hint)
            SOAK_REQUIRE(
                f.Label2->Caption().empty(),
                std::string(name) + " lesson: the status panel has a caption before the grid");
        if (screen == Screen::Demand) {
            steps = {f.Button3, f.Button4,  f.Button5,  f.Button6, f.Button7, f.Button8,
                     f.Button9, f.Button10, f.Button12, f.Edit1,   f.Edit2};
            // The line button enables the calculators and the movements together.
            for (const TControl* c : std::initializer_list<const TControl*>{
                     f.Button5, f.Button6, f.Button12, f.Edit1, f.Edit2})
                SOAK_REQUIRE(
                    c->Enabled() == f.Button3->Enabled(),
                    "demand lesson: Form2." + c->Name() + " and Button3 differ in Enabled");
            SOAK_REQUIRE(f.Button9->Enabled() == f.Button10->Enabled(),
                         "demand lesson: the two elasticity buttons differ in Enabled");
            SOAK_REQUIRE(hint || f.Button4->Enabled() || f.Button9->Enabled(),
                         "demand lesson: after the grid both paths are closed");
            for (const TControl* c : {f.Button7, f.Button8})
                SOAK_REQUIRE(
                    !c->Enabled() || f.Button3->Enabled(),
                    "demand lesson: Form2." + c->Name() + " enabled before the demand line");
        } else if (screen == Screen::Supply) {
            steps = {f.Button13, f.Button14, f.Button15, f.Button16, f.Button17, f.Button18,
                     f.Button19, f.Button20, f.Button21, f.Edit1,    f.Edit2};
            for (const TControl* c : std::initializer_list<const TControl*>{
                     f.Button18, f.Button19, f.Button21, f.Edit1, f.Edit2})
                SOAK_REQUIRE(
                    c->Enabled() == f.Button20->Enabled(),
                    "supply lesson: Form2." + c->Name() + " and Button20 differ in Enabled");
            SOAK_REQUIRE(
                !f.Button13->Enabled() || f.Button16->Enabled() == f.Button17->Enabled(),
                "supply lesson: one elasticity button used while the line button is enabled");
            for (const TControl* c : {f.Button14, f.Button15})
                SOAK_REQUIRE(
                    !c->Enabled() || f.Button20->Enabled(),
                    "supply lesson: Form2." + c->Name() + " enabled before the supply line");
        } else {
            steps = {f.Button7, f.Button8, f.Button14, f.Button15, f.Button24, f.Button25};
            SOAK_REQUIRE(hint || f.Button24->Enabled(),
                         "equilibrium lesson: \"График спроса\" disabled after the grid");
            SOAK_REQUIRE(
                !f.Button25->Enabled() || f.Button24->Enabled(),
                "equilibrium lesson: \"График предложения\" enabled before \"График спроса\"");
            const bool anyShift = f.Button7->Enabled() || f.Button8->Enabled() ||
                                  f.Button14->Enabled() || f.Button15->Enabled();
            SOAK_REQUIRE(!anyShift || f.Button25->Enabled(),
                         "equilibrium lesson: a shift enabled before \"График предложения\"");
            // One shift of each curve at most: a pair never loses both buttons to shifts.
            SOAK_REQUIRE(!anyShift || ((f.Button7->Enabled() || f.Button8->Enabled()) &&
                                       (f.Button14->Enabled() || f.Button15->Enabled())),
                         "equilibrium lesson: both shifts of one curve were drawn");
            SOAK_REQUIRE(f.Panel9->Caption().empty() || f.Button25->Enabled(),
                         "equilibrium lesson: the equilibrium panel has a text before the lines");
            SOAK_REQUIRE(f.Panel10->Caption().empty() || f.Button25->Enabled(),
                         "equilibrium lesson: the outcome panel has a text before the lines");
        }
        if (hint)
            for (const TControl* c : steps)
                SOAK_REQUIRE(!c->Enabled(), std::string(name) + " lesson: Form2." + c->Name() +
                                                " is enabled before the grid");
    }

    // A result panel holds nothing or a number in the form FloatToStr writes.
    void CheckResult(const TPanel& panel, bool quantity) {
        const String& caption = panel.Caption();
        if (caption.empty())
            return;
        try {
            const double value = StrToFloat(caption);
            SOAK_REQUIRE(FloatToStr(value) == caption, "Form2." + panel.Name() + " reads " +
                                                           Quoted(caption) + ", not as written");
            SOAK_REQUIRE(!quantity || value >= 0,
                         "Form2." + panel.Name() + " holds a negative quantity " + Quoted(caption));
        } catch (const std::exception&) {
            Problem("Form2." + panel.Name() + " reads " + Quoted(caption) + ", not a number");
        }
    }

    void CheckTasksWindow() {
        TForm3& f = *Form3;
        const int labels = f.Label1->Visible() + f.Label2->Visible() + f.Label3->Visible();
        SOAK_REQUIRE(labels <= 1, "more than one section label is visible");
        const bool buttons = f.Button2->Visible();
        SOAK_REQUIRE(f.Button3->Visible() == buttons && f.Button4->Visible() == buttons,
                     "the section buttons are neither all visible nor all hidden");
        SOAK_REQUIRE(buttons == (labels == 0), buttons ? "section buttons beside a sheet"
                                                       : "neither sheet nor section buttons");
        SOAK_REQUIRE(f.Button1->Visible() && f.Button1->Enabled(),
                     "Form3.Button1 (\"Выход\") is hidden or disabled");
        SOAK_REQUIRE(f.Label4->Visible() && f.Image1->Visible(),
                     "the tasks window's prompt or photograph was hidden");
        for (int s = 0; s < 3; ++s) {
            const TLabel* label = SectionLabel(s);
            const String& caption = label->Caption();
            if (built_[s]) {
                SOAK_REQUIRE(caption == *built_[s], "Form3." + label->Name() +
                                                        " changed after its "
                                                        "sheet was built");
                continue;
            }
            if (caption == kSectionTitles[s])
                continue;
            // Just built: the title first (sheet II after one CR), and section I in the form of
            // the handler that built it.
            const String start = (s == 1 ? "\r" : "") + kSectionTitles[s] + "\r";
            SOAK_REQUIRE(caption.starts_with(start),
                         "Form3." + label->Name() + " does not start with its title");
            if (s == 0) {
                const bool menuForm =
                    caption.find("\rОпределите эластичность спроса.") != String::npos;
                SOAK_REQUIRE(menuForm != builtByButton_[0],
                             std::string("sheet I was built by its ") +
                                 (builtByButton_[0] ? "button" : "menu item") +
                                 " but holds the other form");
            }
            built_[s] = caption;
        }
    }

    Draw draw_;
    RunLog& log_;
    BoxAnswerer boxes_{"Escape"};  // Escape: "OK" in the plain and error boxes, "No" in the
                                   // exit confirmation
    std::vector<TControl*> controls_;
    std::vector<std::pair<TMenuItem*, TForm*>> menu_;
    std::vector<Calculator> calculators_;
    std::map<Screen, std::vector<bool>> lessonShows_;  // by Form2's creation order

    // The model: what the edit fields must hold, and each sheet once built.
    String edit1_, edit2_;
    std::array<std::optional<String>, 3> built_;
    std::array<bool, 3> builtByButton_{};
    bool leftModels_ = false;

    // The current event.
    std::string description_;
    std::optional<ExpectedBox> expectedBox_;
    bool expectUnchanged_ = false;
    bool formsExpected_ = false;  // the event says which windows show afterwards
    std::vector<std::function<void(const Snapshot&, const Snapshot&)>> afterChecks_;
    std::vector<std::string> problems_;
    Snapshot before_, after_;

    // Totals for the summary.
    std::array<std::uint64_t, int(BoxKind::Count)> boxCounts_{};
    std::set<const void*> handlersRun_;
    std::uint64_t ignored_ = 0, typed_ = 0;
};

// The offscreen platform says so each time a box asks to be raised or resized; thousands of boxes
// would bury the report under that line.
QtMessageHandler gPreviousHandler = nullptr;
void DropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    gPreviousHandler(type, context, text);
}

class SoakRun : public testing::Test {
  protected:
    void SetUp() override {
        gPreviousHandler = qInstallMessageHandler(DropRaiseWarnings);
        Application->SetTitle("Quorvel");
        CreateQuorvelForms();
        Form1->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override {
        Application->DestroyForms();
        qInstallMessageHandler(gPreviousHandler);
    }
};

TEST_F(SoakRun, InvariantsHoldAfterEveryRandomEvent) {
    std::string problem;
    const std::uint64_t seed = FromEnvironment("QUORVEL_SOAK_SEED", problem).value_or(kDefaultSeed);
    const std::uint64_t events =
        FromEnvironment("QUORVEL_SOAK_EVENTS", problem).value_or(kDefaultEvents);
    ASSERT_TRUE(problem.empty()) << problem;

    RunLog log(seed);
    log.WatchForHangs();
    Soak soak(seed, log);
    struct Memory {
        double resident = ResidentMb(), heap = HeapInUseMb();
    };
    const Memory start;
    // By then the windows and the caches are made: what grows after it is what runs up.
    const std::uint64_t warmEvents = events / 10;
    Memory warm;
    for (std::uint64_t i = 0; i < events; ++i) {
        if (i == warmEvents)
            warm = Memory();
        const std::vector<std::string> problems = soak.Step(i);
        if (!problems.empty() || HasFailure()) {
            std::string all;
            for (const std::string& p : problems)
                all += "  " + p + "\n";
            FAIL() << log.Report() << "after the last one:\n" << all << soak.Summary();
        }
    }
    const Memory end;
    std::printf(
        "soak seed %llu, %llu events\n%s\nresident memory: %.1f MB at the start, %.1f MB after "
        "%llu events, %.1f MB at the end\nheap in use: %.1f MB, %.1f MB, %.1f MB\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events),
        soak.Summary().c_str(), start.resident, warm.resident,
        static_cast<unsigned long long>(warmEvents), end.resident, start.heap, warm.heap, end.heap);
    if (events >= kCoverageEvents) {
        std::string missing;
        for (const std::string& m : soak.Unreached())
            missing += "  " + m + "\n";
        EXPECT_TRUE(missing.empty())
            << "a run of " << events << " events (seed " << seed << ") did not reach:\n"
            << missing;
    }
}

}  // namespace
