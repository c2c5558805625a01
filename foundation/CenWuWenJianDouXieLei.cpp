/*
 * Registers CenWuWenJianDouXieLei under its stream name; nothing else here.
 */
#include "foundation/CenWuWenJianDouXieLei.h"

CENWU_IMPLEMENT_CLASS(CenWuWenJianDouXieLei, u"CenWuMingLingJi_ChangYongJiChengLei::CenWuWenJianDouXieLei")
