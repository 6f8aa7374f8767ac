#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <string>

// The points orvalis-cli prints for the file priced in the folder; "" when
// unpriced. A page that shows other points than the command line is wrong.
inline QString CliPoints(const std::string& folder, const std::string& file) {
    QProcess cli;
    cli.start(ORVALIS_CLI, {"--dir", QString::fromStdString(folder), "price", "--json",
                            QString::fromStdString(file)});
    if (!cli.waitForFinished(60000)) {
        return "<orvalis-cli did not finish>";
    }
    const QJsonArray ships = QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    if (ships.size() != 1) {
        return "<no result>";
    }
    const QJsonValue points = ships.first().toObject().value("points");
    return points.isNull() ? QString() : QString::number(points.toInt());
}
