/*
 * Holds the settings configuration, made once at first use, and the settings file's path.
 */
#include "app/AppConfig.h"

#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "platform/os/Folders.h"

CenWuMFCZuJianPeiZhiLei& AppConfig() {
    static CenWuMFCZuJianPeiZhiLei config;
    return config;
}

Text AppConfigPath() { return GetSettingsFolder() + u"/软件配置.ini"; }
