#pragma once
// The program's settings: "软件配置.ini", held from start-up to exit in one
// process-wide component-state configuration.

#include "platform/core/Text.h"

class CenWuMFCZuJianPeiZhiLei;

// The settings of "软件配置.ini"; every settings transfer sets its section and
// save mode and goes through it.
CenWuMFCZuJianPeiZhiLei& AppConfig();

// The settings file: the settings folder and "软件配置.ini".
Text AppConfigPath();
