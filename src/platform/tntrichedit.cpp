#include "tntrichedit.h"
