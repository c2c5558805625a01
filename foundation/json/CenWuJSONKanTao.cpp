/*
 * Class definition of the holder that owns one JSON child node.
 */
#include "foundation/json/CenWuJSONKanTao.h"

CENWU_IMPLEMENT_CLASS(CenWuJSONKanTao, u"CenWuJSON_package.CenWuJSONKanTao")
