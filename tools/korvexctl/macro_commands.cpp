// macro list, export and import: the macro library in the data folder.
#include "macros/macro_library_file.h"
#include "macros/macro_transfer.h"
#include "settings/text_file.h"
#include "terminal_text.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace {

// The location of NAME: a path "Folder/Sub/Name" from the top level, or a plain name that must be
// unique in the whole library. error receives why none was found.
std::optional<MacroLocation> FindMacro(const MacroLibrary& library, const QString& name, QString& error) {
    // Matches are collected rather than returned at the first hit, because a plain name with two
    // matches has to be refused instead of resolved to either of them.
    std::vector<MacroLocation> found;
    // A slash anywhere makes the whole text a path. "Games/Fire" is split in two: the first pass
    // finds Games at the top level, the second finds Fire among the children of Games, and only
    // this last part goes into found.
    if (name.contains(u'/')) {
        MacroLocation parent = MacroLocation::None();
        const QStringList parts = name.split(u'/');
        for (int i = 0; i < parts.size(); ++i) {
            std::optional<MacroLocation> child;
            library.ForEachChild(parent, [&](const MacroLocation& at, const MacroLibraryItem& item) {
                // Of several siblings with the same name the first one wins, so a path never
                // yields more than one match and cannot be reported as ambiguous.
                if (!child && item.name == parts[i])
                    child = at;
            });
            // A part that does not exist leaves found empty, which ends in the message that there
            // is no such macro.
            if (!child)
                break;
            if (i == parts.size() - 1)
                found.push_back(*child);
            parent = *child;
        }
    } else {
        library.ForEach([&](const MacroLocation& at, const MacroLibraryItem& item) {
            // Folders are left out here, so a folder that shares its name with a macro does not
            // make the plain name ambiguous.
            if (item.name == name && item.macro)
                found.push_back(at);
        });
    }
    // The path search accepts any kind of item, so a path that ends at a folder is turned down
    // only here. It then gets the same message as a name that was not found.
    if (found.size() == 1 && library.Locate(found[0])->macro)
        return found[0];
    error = found.size() > 1
                ? QStringLiteral("several macros are named '%1'; give its folder too (Folder/Name)").arg(name)
                : QStringLiteral("the library has no macro '%1' (see korvexctl macro list)").arg(name);
    return std::nullopt;
}

// Gives the sentence for a failed transfer, and an empty text for Done, so callers test for Done
// first. Export words WriteFailed itself, because it has the reason at hand and this function
// knows only the file name.
QString TransferError(TransferResult result, const QString& file) {
    switch (result) {
    case TransferResult::Done:
        return {};
    case TransferResult::NotAMacro:
        return QStringLiteral("that item is not a macro");
    case TransferResult::WriteFailed:
        return QStringLiteral("cannot write %1").arg(file);
    case TransferResult::Unreadable:
        return QStringLiteral("%1 cannot be read or holds no macro; nothing was imported").arg(file);
    case TransferResult::NameExists:
        return QStringLiteral("the library already has an item of a name in %1; nothing was imported")
            .arg(file);
    case TransferResult::LineBreak:
        return QStringLiteral("a name in %1 holds a line break (carriage return or line feed), which the "
                              "library file cannot store; nothing was imported")
            .arg(file);
    case TransferResult::BadTarget:
        return QStringLiteral("the folders of %1 cannot stand in the library; nothing was imported")
            .arg(file);
    case TransferResult::Full:
        return QStringLiteral("the library has no free place; nothing was imported");
    case TransferResult::TooLarge:
        return QStringLiteral("with %1 the macro library file would pass %2 MiB, more than can be read back; "
                              "nothing was imported (remove macros first)")
            .arg(file)
            .arg(TextFileReader::kMaxFileBytes / (1024 * 1024));
    }
    return {};
}

int List(ToolRun& run, const MacroLibrary& library) {
    // An empty library still answers with an empty "macros" array, so a script finds the same key
    // in both cases.
    if (library.Count() == 0)
        return run.Reply(QStringLiteral("the macro library is empty\n"),
                         QJsonObject{{"macros", QJsonArray{}}});
    // Filled by the walk below as a side effect, while the walk's return value carries the JSON
    // form of the same tree.
    QString text;
    // The library as a tree: a macro with its action count, a folder with its items.
    std::function<QJsonArray(const MacroLocation&, int)> list = [&](const MacroLocation& parent, int depth) {
        QJsonArray items;
        library.ForEachChild(parent, [&](const MacroLocation& at, const MacroLibraryItem& item) {
            // Two spaces for each level: an item inside a folder inside a top-level folder has
            // depth 2 and is indented by four. Only the terminal text goes through TerminalSafe;
            // the JSON entry keeps the name as it is stored.
            text += QString(depth * 2, u' ') + TerminalSafe(item.name);
            QJsonObject entry{{"name", item.name}};
            if (item.macro) {
                text += QStringLiteral("  (%1 actions)\n").arg(item.macro->ValidCount());
                entry.insert("actions", qint64(item.macro->ValidCount()));
            } else {
                text += QStringLiteral("/\n");
            }
            // The folder's own line is already in text at this point, so the lines of its items
            // follow it. The entry is appended only after the recursion has filled in its "items".
            if (item.isFolder)
                entry.insert("items", list(at, depth + 1));
            items.append(entry);
        });
        return items;
    };
    // Has to run before the reply is put together, since text is empty until the walk is done.
    const QJsonArray macros = list(MacroLocation::None(), 0);
    return run.Reply(text, QJsonObject{{"macros", macros}});
}

int Export(ToolRun& run, const MacroLibrary& library, const QStringList& args) {
    if (args.size() != 2)
        return run.Usage(QStringLiteral("macro export needs a macro name and a file"));
    QString error;
    const auto location = FindMacro(library, args[0], error);
    if (!location)
        return run.Fail(error);
    // An unsuitable target is refused with its own reason before the export is tried.
    const QString target = TextFileWriter::TargetProblem(args[1]);
    if (!target.isEmpty())
        return run.Fail(QStringLiteral("cannot export there: %1").arg(target));
    QString why;
    const TransferResult result = ExportMacro(library, *location, args[1], &why);
    if (result == TransferResult::WriteFailed)
        return run.Fail(QStringLiteral("cannot export there: %1").arg(why));
    if (result != TransferResult::Done)
        return run.Fail(TransferError(result, args[1]));
    return run.Reply(QStringLiteral("macro %1 exported to %2\n").arg(args[0], args[1]),
                     QJsonObject{{"exported", args[0]}, {"file", args[1]}});
}

// Imports into the library in memory and then saves that library as a whole. A failed import
// returns before the save, so a partly changed library is not written out by this function.
int Import(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 1)
        return run.Usage(QStringLiteral("macro import needs a file (.mkf or .mbf)"));
    const QString path = MacroLibraryPath(model.State().folder);
    // The library file's selection is kept as the window left it.
    MacroLibrary& library = model.State().macros;
    // Only the selection is wanted from this second reading, and the reread library is dropped. If
    // the reading sets no selection, None is what gets saved.
    MacroLocation selected = MacroLocation::None();
    MacroLibrary reread;
    ReadMacroLibraryFile(path, reread, &selected);

    const QString& file = args[0];
    // Checked first, so that a file of an unsuitable size is named as such and not as one that
    // holds no macro.
    const QString sizeProblem = TextFileReader::SizeProblem(file);
    if (!sizeProblem.isEmpty())
        return run.Fail(sizeProblem + QStringLiteral("; nothing was imported"));
    const MacroLocation top = ImportTarget(library, MacroLocation::None());
    QStringList skipped;
    // The ending alone decides, in upper or lower case: "Backup.MBF" is read as a folder or
    // library, and a file with any other ending as a single macro. Only the first kind can report
    // skipped entries.
    const TransferResult result = file.endsWith(QLatin1String(".mbf"), Qt::CaseInsensitive)
                                      ? ImportFolderOrLibrary(library, top, file, &skipped)
                                      : ImportMacro(library, top, file);
    if (result != TransferResult::Done)
        return run.Fail(TransferError(result, file));
    if (QString why; !SaveMacroLibraryFile(path, library, selected, &why))
        return run.Fail(QStringLiteral("cannot save the macro library %1: %2").arg(path, why));
    // A file cut short (or with a damaged entry) gives what could be read; the rest is named.
    if (!skipped.isEmpty())
        return run.Fail(QStringLiteral("%1 was imported in part into the macro library; not imported (they "
                                       "could not be read): %2")
                            .arg(file, TerminalSafe(skipped.join(QStringLiteral(", ")))));
    return run.Reply(QStringLiteral("%1 imported into the macro library\n").arg(file),
                     QJsonObject{{"imported", file}});
}

} // namespace

int RunMacro(ToolRun& run, const QStringList& args) {
    const QString sub = args.value(0);
    // The subcommand is checked before the model is requested, so a mistyped word gets the usage
    // message whatever state the data folder is in.
    if (sub != QLatin1String("list") && sub != QLatin1String("export") && sub != QLatin1String("import"))
        return run.Usage(QStringLiteral("macro needs list, export or import (see korvexctl macro --help)"));
    ToolModel* model = run.Model();
    // With kExitFailed returned here, RunKorvexctl puts the run's own failure code in its place if
    // one was recorded.
    if (!model)
        return kExitFailed;
    if (sub == QLatin1String("list"))
        return args.size() == 1 ? List(run, model->Library())
                                : run.Usage(QStringLiteral("macro list takes no arguments"));
    if (sub == QLatin1String("export"))
        return Export(run, model->Library(), args.mid(1));
    return Import(run, *model, args.mid(1));
}
