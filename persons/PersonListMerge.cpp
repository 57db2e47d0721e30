#include "persons/PersonListMerge.h"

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
    std::vector<bool> keptIsNew; // added by the other window
    QHash<QString, qsizetype> baseLeft = inBase;
    QHash<QString, std::vector<qsizetype>> positions; // of each kept line, in order
    for (const QString& line : theirs) {
        auto deleted = available.find(line);
        if (deleted != available.end() && *deleted > 0) {
            --*deleted;
            continue;
        }
        positions[line].push_back(kept.size());
        kept.append(line);
        auto inBaseStill = baseLeft.find(line);
        const bool fromBase = inBaseStill != baseLeft.end() && *inBaseStill > 0;
        if (fromBase)
            --*inBaseStill;
        keptIsNew.push_back(!fromBase);
    }

    // Lines added here, each after the nearest line before it in ours that
    // theirs still has; slot 0 is before the first line.
    std::vector<QStringList> after(static_cast<std::size_t>(kept.size()) + 1);
    QHash<QString, std::size_t> used; // occurrences of a line of ours met so far
    std::size_t slot = after.size() - 1;
    QStringList leading; // added before any line of base: they go before the first one theirs still has
    bool keptSeen = false;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const QString& line = ours[i];
        if (added[static_cast<std::size_t>(i)]) {
            (keptSeen ? after[slot] : leading).append(line);
            continue;
        }
        const std::size_t occurrence = used[line]++;
        const auto found = positions.constFind(line);
        if (found != positions.cend() && occurrence < found->size()) {
            const auto at = static_cast<std::size_t>((*found)[occurrence]);
            if (!keptSeen)
                after[at].append(leading);
            // After what the other window added there: it saved first.
            slot = at + 1;
            while (slot < keptIsNew.size() && keptIsNew[slot])
                ++slot;
        } else if (!keptSeen) {
            after[slot].append(leading);
        }
        keptSeen = true;
    }
    // Lines with no line of base to place them by go to the end.
    if (!keptSeen)
        after.back().append(leading);
    QStringList merged = after[0];
    merged.reserve(kept.size() + ours.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        merged.append(kept[i]);
        merged.append(after[static_cast<std::size_t>(i) + 1]);
    }
    return merged;
}
