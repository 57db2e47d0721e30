#include "PersonListMerge.h"

#include <QHash>

#include <vector>

QStringList MergePersonLists(const QStringList& base, const QStringList& ours, const QStringList& theirs)
{
    // How often each line of base is still in ours: those are kept, the
    // rest of base was deleted here.
    QHash<QString, qsizetype> inBase;
    for (const QString& line : base)
        ++inBase[line];
    QHash<QString, qsizetype> available = inBase;
    std::vector<bool> added(static_cast<std::size_t>(ours.size()));
    for (qsizetype i = 0; i < ours.size(); ++i) {
        auto found = available.find(ours[i]);
        if (found != available.end() && *found > 0)
            --*found;
        else
            added[static_cast<std::size_t>(i)] = true;
    }
    // What is left in `available` was deleted here; it goes from theirs too.
    QStringList kept;
    kept.reserve(theirs.size());
    QHash<QString, std::vector<qsizetype>> positions; // of each kept line, in order
    for (const QString& line : theirs) {
        auto deleted = available.find(line);
        if (deleted != available.end() && *deleted > 0) {
            --*deleted;
            continue;
        }
        positions[line].push_back(kept.size());
        kept.append(line);
    }

    // Lines added here, each after the nearest line before it in ours that
    // theirs still has; slot 0 is before the first line.
    std::vector<QStringList> after(static_cast<std::size_t>(kept.size()) + 1);
    QHash<QString, std::size_t> used; // occurrences of a line of ours met so far
    std::size_t slot = 0;
    bool anchored = false;
    bool leading = true; // every line of ours so far was added here
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const QString& line = ours[i];
        if (added[static_cast<std::size_t>(i)]) {
            // Lines that began ours begin the list; lines whose every
            // predecessor is gone from theirs go to its end.
            after[anchored ? slot : leading ? 0 : after.size() - 1].append(line);
            continue;
        }
        leading = false;
        const std::size_t occurrence = used[line]++;
        const auto found = positions.constFind(line);
        if (found != positions.cend() && occurrence < found->size()) {
            slot = static_cast<std::size_t>((*found)[occurrence]) + 1;
            anchored = true;
        }
    }
    QStringList merged = after[0];
    merged.reserve(kept.size() + ours.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        merged.append(kept[i]);
        merged.append(after[static_cast<std::size_t>(i) + 1]);
    }
    return merged;
}
