// A table of steps and expectations shared by the tests of several backends: one step a line,
// words separated by blanks, blank lines and lines starting with # skipped.
#pragma once

#include <string>
#include <vector>

struct ScenarioStep {
    int line = 0;
    std::vector<std::string> words;  // the step's name first
};

// The steps of `path`; an unreadable file gives none and a message in `error`.
std::vector<ScenarioStep> ReadScenario(const std::string& path, std::string& error);
