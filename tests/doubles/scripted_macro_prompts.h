/*
 * Stands in for the macro manager's dialogs, so that a test runs with nobody there to answer them.
 * The test sets the answers first, the code under test calls the overrides, and the test then
 * reads back what was asked. Names are used up one by one; the other answers stay as set and serve
 * repeated calls.
 */
#pragma once

#include "macros/gui/macro_manager_prompts.h"
#include "macros/macro_editing.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Prompts answered from a script; every message shown is recorded.
struct ScriptedMacroPrompts final : MacroManagerPrompts {
    void Tell(int textNumber) override { told.push_back(textNumber); }
    void Tell(int textNumber, const QString& detail) override {
        told.push_back(textNumber);
        details.push_back(detail);
    }
    void Tell(int textNumber, const QString& first, const QString& second) override {
        told.push_back(textNumber);
        details.push_back(first);
        details.push_back(second);
    }
    bool Confirm(int textNumber) override {
        told.push_back(textNumber);
        return confirm;
    }
    std::optional<QString> AskName(int, const QString& initial, bool) override {
        askedWith.push_back(initial);
        if (names.empty())
            return std::nullopt;
        const QString name = names.front();
        names.pop_front();
        return name;
    }
    bool EditDelay(MacroAction& action) override {
        // Unset text counts as a cancelled dialog: the action keeps its old value and the caller
        // gets false.
        if (!delayText)
            return false;
        action = DelayFromText(*delayText);
        return true;
    }
    bool EditAmount(int kind, MacroAction& action) override {
        if (!amountText)
            return false;
        action = MoveFromText(kind, *amountText);
        return true;
    }
    std::optional<uint8_t> AskKey(uint8_t) override { return key; }
    QString AskOpenPath(bool) override { return openPath; }
    QString AskSavePath(bool, const QString& defaultName) override {
        suggested = defaultName;
        return savePath;
    }

    // Also takes the questions put to Confirm. Its indexes don't match those of details: Tell(5)
    // and then Tell(6, a, b) leave {5, 6} here and {a, b} there.
    std::vector<int> told;
    // The details of the messages that took one, in order.
    std::vector<QString> details;
    bool confirm = true;
    // The names typed, in order; cancelled once they run out.
    std::deque<QString> names;
    std::vector<QString> askedWith;
    std::optional<QString> delayText;
    std::optional<QString> amountText;
    std::optional<uint8_t> key;
    QString openPath;
    QString savePath;
    QString suggested;
};
