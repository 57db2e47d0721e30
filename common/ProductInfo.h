#pragma once

#include "config/OzmiraConfig.h"

#include <QString>

// The program's names and the maker's addresses, in one place.
namespace ProductInfo {
inline const QString kProductName = QStringLiteral("Ozmira");
inline const QString kWebSite = QStringLiteral(OZMIRA_HOMEPAGE);
inline const QString kEmail = QStringLiteral("support@ozmira.example");
inline const QString kVersion = QStringLiteral(OZMIRA_VERSION);
inline const QString kCaption = QStringLiteral("Ozmira V" OZMIRA_VERSION "   [support@ozmira.example]");
// Captions the application's error report.
inline const QString kApplicationTitle = QStringLiteral("Ozmira V" OZMIRA_VERSION " [support@ozmira.example]");
} // namespace ProductInfo
