#pragma once

#include "settings/macro_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Addresses one library position. stage 0: top-level item stage0Index; stage 1: item stage1Index of
// top-level folder stage0Index; stage 2: item stage2Index of folder (stage0Index, stage1Index).
// stage -1 addresses nothing.
struct MacroLocation {
    int32_t stage = -1;
    int32_t stage0Index = 0;
    int32_t stage1Index = 0;
    int32_t stage2Index = 0;

    static MacroLocation None() { return {}; }
    static MacroLocation At(int32_t i0) { return {0, i0, 0, 0}; }
    static MacroLocation At(int32_t i0, int32_t i1) { return {1, i0, i1, 0}; }
    static MacroLocation At(int32_t i0, int32_t i1, int32_t i2) { return {2, i0, i1, i2}; }

    // A stage of 0..2 with every index it uses in 0..59.
    bool IsValid() const;
    bool operator==(const MacroLocation&) const = default;
};

struct MacroLibraryItem {
    QString name;                       // an empty name marks a free position
    std::unique_ptr<MacroRecord> macro; // none for a folder
    int32_t isFolder = 0;
    int32_t isOpen = 0;
};

enum class LibraryResult {
    Added,
    EmptyName,  // a new item needs a name
    NameExists, // the target folder already holds an item of that name
    LineBreak,  // the name holds a carriage return or line feed, which the library file cannot store
    Full,       // the target level or folder has no free position
    BadTarget,  // the target is not the top level or a folder that may hold the item
};

// The macro library: up to three levels of 60 positions each (60 + 60x60 + 60x60x60 positions).
// Only occupied positions are stored, in a map ordered by level, then by position, which is both the
// file order and the search order of slot numbering.
class MacroLibrary {
public:
    static constexpr int kPositions = 60;

    int32_t nextMacroIndex = 1;
    // What the last read of the library file could not take, one text per entry (its name) or part of
    // the file. Not empty: the file is kept as a backup before the library is saved over it.
    QStringList unreadParts;

    void Clear();
    size_t Count() const { return m_items.size(); }

    MacroLibraryItem* Locate(const MacroLocation& location);
    const MacroLibraryItem* Locate(const MacroLocation& location) const;

    // Writes an item into the exact position, replacing what stood there, without checking that the
    // parent exists (the file reader's placing rule). An item with an empty name frees the position.
    bool Place(const MacroLocation& location, MacroLibraryItem item);

    // Removes the item and everything below it.
    bool Remove(const MacroLocation& location);

    // The parent of new items: MacroLocation::None() for the top level, or a folder at stage 0 or 1.
    std::optional<MacroLocation> FirstFreePosition(const MacroLocation& parent) const;
    bool NameExists(const MacroLocation& parent, const QString& name) const;

    // A new macro with the default settings and macroKeyIndex = nextMacroIndex (which then grows) at the
    // parent's first free position; on success location receives where it went.
    LibraryResult AddMacro(const MacroLocation& parent, const QString& name,
                           MacroLocation* location = nullptr);
    // A new folder; folders stand at levels 0 and 1 only.
    LibraryResult AddFolder(const MacroLocation& parent, const QString& name,
                            MacroLocation* location = nullptr);

    // The macro with this macroKeyIndex in slot-numbering order: the top level first, then the second
    // level of top-level positions 0..59, then the third level; within one level of one folder the
    // search moves on at the first free position; folders are skipped.
    const MacroLibraryItem* FindMacroByKeyIndex(int32_t macroKeyIndex, MacroLocation* where = nullptr) const;

    // Every occupied position in file order (level by level, positions ascending).
    void ForEach(const std::function<void(const MacroLocation&, const MacroLibraryItem&)>& visit) const;

    // The children of a parent (None() = top level) in position order.
    void ForEachChild(const MacroLocation& parent,
                      const std::function<void(const MacroLocation&, const MacroLibraryItem&)>& visit) const;

private:
    static uint32_t KeyOf(const MacroLocation& location);
    static MacroLocation LocationOf(uint32_t key);
    static std::optional<MacroLocation> ChildLocation(const MacroLocation& parent, int index);
    bool ParentAccepts(const MacroLocation& parent, bool folder) const;
    LibraryResult AddItem(const MacroLocation& parent, const QString& name, bool folder,
                          MacroLocation* location);

    std::map<uint32_t, MacroLibraryItem> m_items;
};
