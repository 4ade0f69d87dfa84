/*
 * Turns a text file into steps by splitting each line at white space; skipped lines still count,
 * so a step's number matches the file.
 */
#include "support/scenario.h"

#include <fstream>
#include <sstream>

std::vector<ScenarioStep> ReadScenario(const std::string& path, std::string& error) {
    std::vector<ScenarioStep> steps;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return steps;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        ScenarioStep step{line, {}};
        for (std::string w; words >> w;)
            step.words.push_back(w);
        // The empty test must come first, as front() needs a word.
        if (!step.words.empty() && step.words.front()[0] != '#')
            steps.push_back(std::move(step));
    }
    return steps;
}
