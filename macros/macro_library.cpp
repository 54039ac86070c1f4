/*
 * Keeps the library in one sorted map whose 32-bit key packs the stage and the three indices, so
 * plain key order runs level by level and then by position. Lookups and changes check a location
 * before they turn it into a key; walks turn the keys back into locations. The children of a
 * folder form one unbroken key range, which the child walk and the name check rely on. Adding goes
 * through all its checks before it touches the map or nextMacroIndex, while Place writes to a
 * position without looking at its parent.
 */
#include "macros/macro_library.h"

#include "settings/stored_text.h"

namespace {

bool InRange(int32_t index) {
    return index >= 0 && index < MacroLibrary::kPositions;
}

} // namespace

// Indices the stage does not use are not checked, though operator== still compares them.
bool MacroLocation::IsValid() const {
    switch (stage) {
    case 0:
        return InRange(stage0Index);
    case 1:
        return InRange(stage0Index) && InRange(stage1Index);
    case 2:
        return InRange(stage0Index) && InRange(stage1Index) && InRange(stage2Index);
    default:
        return false;
    }
}

// One byte each for stage and indices, highest first: At(3, 5) gives 0x01030500. The location must
// be valid, or an index could spill into its neighbour's byte.
uint32_t MacroLibrary::KeyOf(const MacroLocation& l) {
    // Indices a stage does not use count as 0 so that one position has one key.
    const uint32_t i1 = l.stage >= 1 ? uint32_t(l.stage1Index) : 0;
    const uint32_t i2 = l.stage >= 2 ? uint32_t(l.stage2Index) : 0;
    return (uint32_t(l.stage) << 24) | (uint32_t(l.stage0Index) << 16) | (i1 << 8) | i2;
}

MacroLocation MacroLibrary::LocationOf(uint32_t key) {
    return {int32_t(key >> 24), int32_t((key >> 16) & 0xFF), int32_t((key >> 8) & 0xFF), int32_t(key & 0xFF)};
}

// The index is not checked here; callers pass 0 to kPositions - 1. A stage 2 parent has no
// children and gives nothing.
std::optional<MacroLocation> MacroLibrary::ChildLocation(const MacroLocation& parent, int index) {
    if (parent.stage == -1)
        return MacroLocation::At(index);
    if (parent.stage == 0 && InRange(parent.stage0Index))
        return MacroLocation::At(parent.stage0Index, index);
    if (parent.stage == 1 && InRange(parent.stage0Index) && InRange(parent.stage1Index))
        return MacroLocation::At(parent.stage0Index, parent.stage1Index, index);
    return std::nullopt;
}

void MacroLibrary::Clear() {
    m_items.clear();
}

MacroLibraryItem* MacroLibrary::Locate(const MacroLocation& location) {
    if (!location.IsValid())
        return nullptr;
    auto it = m_items.find(KeyOf(location));
    // The pointer leads into the map and holds until this item is erased; adding other items does
    // not move it.
    return it == m_items.end() ? nullptr : &it->second;
}

const MacroLibraryItem* MacroLibrary::Locate(const MacroLocation& location) const {
    return const_cast<MacroLibrary*>(this)->Locate(location);
}

bool MacroLibrary::Place(const MacroLocation& location, MacroLibraryItem item) {
    if (!location.IsValid())
        return false;
    // Frees this one position; unlike Remove, it leaves the items below in the map. The result is
    // true even if the position was already free.
    if (item.name.isEmpty()) {
        m_items.erase(KeyOf(location));
        return true;
    }
    m_items[KeyOf(location)] = std::move(item);
    return true;
}

bool MacroLibrary::Remove(const MacroLocation& location) {
    if (!location.IsValid() || !m_items.erase(KeyOf(location)))
        return false;
    // Everything below: positions of deeper stages whose leading indices match.
    for (auto it = m_items.begin(); it != m_items.end();) {
        const MacroLocation l = LocationOf(it->first);
        // Removing At(3) takes every At(3, x) and At(3, x, y); removing At(3, 5) takes just the
        // At(3, 5, y), as the second index counts from stage 1 on.
        const bool below = l.stage > location.stage && l.stage0Index == location.stage0Index &&
                           (location.stage < 1 || l.stage1Index == location.stage1Index);
        it = below ? m_items.erase(it) : std::next(it);
    }
    return true;
}

bool MacroLibrary::ParentAccepts(const MacroLocation& parent, bool folder) const {
    if (parent.stage == -1)
        return true;
    if (parent.stage != 0 && parent.stage != 1)
        return false;
    if (folder && parent.stage != 0)
        return false; // a folder inside a level-1 folder would stand at level 2
    const MacroLibraryItem* item = Locate(parent);
    return item && item->isFolder == 1;
}

std::optional<MacroLocation> MacroLibrary::FirstFreePosition(const MacroLocation& parent) const {
    for (int i = 0; i < kPositions; ++i) {
        const std::optional<MacroLocation> child = ChildLocation(parent, i);
        if (!child)
            return std::nullopt;
        // Gaps are filled first: with 0, 1 and 3 occupied the result is 2.
        if (!Locate(*child))
            return child;
    }
    return std::nullopt;
}

bool MacroLibrary::NameExists(const MacroLocation& parent, const QString& name) const {
    bool found = false;
    ForEachChild(parent, [&](const MacroLocation&, const MacroLibraryItem& item) {
        // An exact, case-sensitive match; macros and folders share one set of names, and items
        // deeper down do not count.
        if (item.name == name)
            found = true;
    });
    return found;
}

LibraryResult MacroLibrary::AddItem(const MacroLocation& parent, const QString& name, bool folder,
                                    MacroLocation* location) {
    if (name.isEmpty())
        return LibraryResult::EmptyName;
    if (HoldsLineBreak(name))
        return LibraryResult::LineBreak;
    if (!ParentAccepts(parent, folder))
        return LibraryResult::BadTarget;
    if (NameExists(parent, name))
        return LibraryResult::NameExists;
    const std::optional<MacroLocation> free = FirstFreePosition(parent);
    // FirstFreePosition also gives nothing for a parent that cannot have children, but
    // ParentAccepts has ruled that out, so here it means full.
    if (!free)
        return LibraryResult::Full;
    MacroLibraryItem item;
    item.name = name;
    if (folder) {
        item.isFolder = 1;
    } else {
        item.macro = std::make_unique<MacroRecord>();
        item.macro->name = name;
        // Taken after the last check, so a refused macro uses up no index.
        item.macro->macroKeyIndex = nextMacroIndex++;
    }
    m_items[KeyOf(*free)] = std::move(item);
    if (location)
        *location = *free;
    return LibraryResult::Added;
}

LibraryResult MacroLibrary::AddMacro(const MacroLocation& parent, const QString& name,
                                     MacroLocation* location) {
    return AddItem(parent, name, false, location);
}

LibraryResult MacroLibrary::AddFolder(const MacroLocation& parent, const QString& name,
                                      MacroLocation* location) {
    return AddItem(parent, name, true, location);
}

const MacroLibraryItem* MacroLibrary::FindMacroByKeyIndex(int32_t macroKeyIndex, MacroLocation* where) const {
    // Map order is the search order. An item is reached only while its folder's positions are occupied
    // without a gap from 0 up to it, because the search of a folder moves on at its first free position.
    uint32_t group = UINT32_MAX;
    int expected = 0;
    for (const auto& [key, item] : m_items) {
        const MacroLocation l = LocationOf(key);
        const int index = l.stage == 0 ? l.stage0Index : l.stage == 1 ? l.stage1Index : l.stage2Index;
        // The key without the item's own index: stage and the folder it stands in.
        const uint32_t groupKey = l.stage == 0   ? (key & 0xFF000000u)
                                  : l.stage == 1 ? (key & 0xFFFF0000u)
                                                 : (key & 0xFFFFFF00u);
        if (groupKey != group) {
            group = groupKey;
            expected = 0;
        }
        // With 0, 1 and 3 occupied, expected is 2 when index 3 comes up; from then on it is -1,
        // which no index equals, until the next group resets it.
        if (index != expected) {
            expected = -1; // a gap: the rest of this folder is never searched
            continue;
        }
        // Counted before folders are skipped, because a folder fills its position and makes no
        // gap.
        ++expected;
        if (item.isFolder == 1 || !item.macro)
            continue;
        if (item.macro->macroKeyIndex == macroKeyIndex) {
            if (where)
                *where = l;
            return &item;
        }
    }
    return nullptr;
}

void MacroLibrary::ForEach(
    const std::function<void(const MacroLocation&, const MacroLibraryItem&)>& visit) const {
    // The visitor must not erase the item it is given, as the loop still stands on it.
    for (const auto& [key, item] : m_items)
        visit(LocationOf(key), item);
}

void MacroLibrary::ForEachChild(
    const MacroLocation& parent,
    const std::function<void(const MacroLocation&, const MacroLibraryItem&)>& visit) const {
    const std::optional<MacroLocation> first = ChildLocation(parent, 0);
    const std::optional<MacroLocation> last = ChildLocation(parent, kPositions - 1);
    if (!first || !last)
        return;
    // For At(3) the range runs from 0x01030000 to 0x01033B00 inclusive, and no other folder's keys
    // fall between. The parent itself is not looked up, so children placed without one are visited
    // too.
    const auto end = m_items.upper_bound(KeyOf(*last));
    for (auto it = m_items.lower_bound(KeyOf(*first)); it != end; ++it)
        visit(LocationOf(it->first), it->second);
}
