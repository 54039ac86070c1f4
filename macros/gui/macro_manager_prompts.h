#pragma once

#include "settings/macro_record.h"

#include <QString>

#include <cstdint>
#include <optional>

class CDlgBase;
class TextTable;

// What the macro manager asks of its user: messages, the delete confirmation, names, the value and key
// dialogs and the file dialogs. The manager's own prompts are the skinned dialogs; tests answer them.
class MacroManagerPrompts {
public:
    virtual ~MacroManagerPrompts() = default;
    // A message (language text) under the notice title.
    virtual void Tell(int textNumber) = 0;
    // A message whose text takes a detail for its "%1" (the system's reason a file was not written).
    virtual void Tell(int textNumber, const QString& detail) = 0;
    // A message whose text takes two details, for its "%1" and "%2".
    virtual void Tell(int textNumber, const QString& first, const QString& second) = 0;
    // A question answered with OK (true) or close.
    virtual bool Confirm(int textNumber) = 0;
    // A name; none when cancelled. initial: the current name (rename), empty for a new item.
    virtual std::optional<QString> AskName(int titleText, const QString& initial, bool rename) = 0;
    // Edits a delay action in place; false when cancelled.
    virtual bool EditDelay(MacroAction& action) = 0;
    // Edits a move or wheel amount in place (kind 5..10); false when cancelled.
    virtual bool EditAmount(int kind, MacroAction& action) = 0;
    // A key captured for a key action; none when cancelled.
    virtual std::optional<uint8_t> AskKey(uint8_t current) = 0;
    // File dialogs for one macro (.mkf) or a folder or library (.mbf); empty when cancelled.
    virtual QString AskOpenPath(bool singleMacro) = 0;
    virtual QString AskSavePath(bool singleMacro, const QString& defaultName) = 0;
};

// The prompts as skinned dialogs over the manager and the platform's file dialogs.
class DialogMacroPrompts final : public MacroManagerPrompts {
public:
    DialogMacroPrompts(const TextTable& texts, CDlgBase& owner) : m_texts(texts), m_owner(owner) {}

    void Tell(int textNumber) override;
    void Tell(int textNumber, const QString& detail) override;
    void Tell(int textNumber, const QString& first, const QString& second) override;
    bool Confirm(int textNumber) override;
    std::optional<QString> AskName(int titleText, const QString& initial, bool rename) override;
    bool EditDelay(MacroAction& action) override;
    bool EditAmount(int kind, MacroAction& action) override;
    std::optional<uint8_t> AskKey(uint8_t current) override;
    QString AskOpenPath(bool singleMacro) override;
    QString AskSavePath(bool singleMacro, const QString& defaultName) override;

private:
    const TextTable& m_texts;
    CDlgBase& m_owner;
};
