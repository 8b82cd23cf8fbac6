#include "ui/viewersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kDirection = QStringLiteral("list/direction");
constexpr QStringView kKyrgyzRussian = u"ky-ru";
constexpr QStringView kRussianKyrgyz = u"ru-ky";

} // namespace

ViewerSettings::ViewerSettings(const QString& userTermsPath)
    : m_settings(std::make_unique<QSettings>(QFileInfo(userTermsPath).absoluteDir().filePath(u"Bilimor.ini"_qs),
                                             QSettings::IniFormat))
{}

ViewerSettings::~ViewerSettings() = default;

QString ViewerSettings::path() const
{
    return m_settings->fileName();
}

bool ViewerSettings::kyrgyzFirst() const
{
    // Anything but the Kyrgyz direction's own name is the default.
    return m_settings->value(kDirection).toString() == kKyrgyzRussian;
}

void ViewerSettings::setKyrgyzFirst(bool kyrgyz)
{
    m_settings->setValue(kDirection, (kyrgyz ? kKyrgyzRussian : kRussianKyrgyz).toString());
    m_settings->sync();
}
