#pragma once
#include "net/client.h"
