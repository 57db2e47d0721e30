#pragma once

#include <QStringList>

// Two windows may edit the same list. When one saves a list that the other
// has changed since it was read, both changes are kept: `theirs` (the list
// now in the file) with this window's own changes made to it. This window's
// changes are what `ours` has that `base` (the list as this window read it)
// had not, and what it dropped of `base`; a line counts as a person, so a
// changed line is one dropped and one added. Added lines go after the line
// they follow in `ours`, or at the end when that line is gone. Nothing of
// `theirs` is lost but the lines this window itself deleted; when both
// changed the same person differently, both lines are kept.
QStringList MergePersonLists(const QStringList& base, const QStringList& ours, const QStringList& theirs);
