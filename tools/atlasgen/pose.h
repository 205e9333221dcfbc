#pragma once
// One picture of the character as described in resources/art/poses.txt.

#include <QPointF>
#include <QString>

#include <map>

namespace atlasgen {

struct Pose {
    double lean = 0;
    double head = 0;
    bool bottleAtMouth = false;
    QPointF hand{80, 110};
    double tilt = -90;
    double level = 1;
    QString eyes = "open";
    QString brows = "relaxed";
    QString mouth = "smile";
    QString arm = "hip";
    double flush = 0;
    int sweat = 0;
    bool tears = false;
    double spray = 0;
    int steam = 0;
    bool gulp = false;
    int shake = 0;
    bool sparkle = false;
};

// Reads every [section] of the pose file; false with `error` set when a line
// cannot be understood.
bool loadPoses(const QString& path, std::map<QString, Pose>* poses, QString* error);

}  // namespace atlasgen
