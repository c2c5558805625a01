/*
 * Registers the file read/write class under its package-qualified name.
 */
#include "foundation/files/CenWuWenJianDouXieLei.h"

CENWU_IMPLEMENT_CLASS(CenWuWenJianDouXieLei, u"CenWuMingLingJi_ChangYongJiChengLei::CenWuWenJianDouXieLei")
