#include "clinical/chart/chart_store.h"
