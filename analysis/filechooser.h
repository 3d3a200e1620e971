#pragma once

// Every "save as" question of the analysis and export functions goes through
// here. By default it is the platform's save dialog; tests install a hook
// that answers in its place.

#include <QString>

#include <functional>

class QWidget;

namespace FileChooser
{

struct Request {
    QWidget *parent = nullptr;
    QString caption;
    QString suggestedPath; // folder and proposed file name
    QString filters;       // "PNG (*.png);;SVG (*.svg)"
};

// Returns the chosen path, empty when cancelled; `selectedFilter` gets the
// filter the user picked.
using Hook = std::function<QString(const Request &request, QString *selectedFilter)>;
void setHook(Hook hook);

// The dialog proposes the request's file name in the folder the last file
// was saved in during this run (else the request's folder).
QString saveFileName(const Request &request, QString *selectedFilter = nullptr);

// The request's path in the folder remembered from the last save, if any.
QString remembered(const QString &suggestedPath);
// Forgets that folder (a fresh run).
void forgetFolder();

// The path with the suffix of the chosen filter ("*.png" gives ".png") when
// it has none of the allowed ones.
QString withSuffix(const QString &path, const QString &selectedFilter,
                   const QStringList &allowedSuffixes);

} // namespace FileChooser
