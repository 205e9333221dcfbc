/*
 * Parses the pose file into named Pose records: loadPoses reads it line by line, makes each
 * "[name]" header the entry that later lines fill, and passes every other line, split on spaces,
 * to setField, which matches the first word to one Pose field. The first unreadable line stops the
 * load, and the error names its file and line.
 */
#include "pose.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace atlasgen {
namespace {

bool setField(Pose& pose, const QStringList& f)
{
    const QString& key = f[0];
    // Each key takes exactly one value; only "hand" may take two, its x and y.
    bool ok = f.size() == 2 || (key == "hand" && f.size() == 3);
    auto number = [&](int i) { return ok ? f[i].toDouble(&ok) : 0.0; };
    if (key == "lean")
        pose.lean = number(1);
    else if (key == "head")
        pose.head = number(1);
    else if (key == "bottle") {
        // Any word but "mouth" or "hand" fails the line.
        ok = ok && (f[1] == "mouth" || f[1] == "hand");
        pose.bottleAtMouth = f[1] == "mouth";
    } else if (key == "hand")
        pose.hand = QPointF(number(1), number(2));
    else if (key == "tilt")
        pose.tilt = number(1);
    else if (key == "level")
        pose.level = number(1);
    else if (key == "eyes")
        pose.eyes = f[1];
    else if (key == "brows")
        pose.brows = f[1];
    else if (key == "mouth")
        pose.mouth = f[1];
    else if (key == "arm")
        pose.arm = f[1];
    else if (key == "flush")
        pose.flush = number(1);
    else if (key == "sweat")
        pose.sweat = int(number(1));
    else if (key == "tears")
        pose.tears = number(1) != 0;
    else if (key == "spray")
        pose.spray = number(1);
    else if (key == "steam")
        pose.steam = int(number(1));
    else if (key == "gulp")
        pose.gulp = number(1) != 0;
    else if (key == "shake")
        pose.shake = int(number(1));
    else if (key == "sparkle")
        pose.sparkle = number(1) != 0;
    else
        ok = false;
    return ok;
}

}  // namespace

bool loadPoses(const QString& path, std::map<QString, Pose>* poses, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + ": cannot open";
        return false;
    }
    QTextStream in(&file);
    Pose* current = nullptr;
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        // Everything from the first '#' on is a comment; lineNo still counts blank and comment
        // lines, so an error names the real file line.
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // operator[] creates the section with Pose defaults, or returns the existing entry
            // when a name repeats, so a repeated section adds to and overrides the earlier one.
            current = &(*poses)[line.mid(1, line.size() - 2)];
            continue;
        }
        // A field line before the first header has no Pose to set, so it fails.
        if (!current || !setField(*current, line.split(' ', Qt::SkipEmptyParts))) {
            *error = QString("%1:%2: cannot read \"%3\"").arg(path).arg(lineNo).arg(line);
            return false;
        }
    }
    return true;
}

}  // namespace atlasgen
