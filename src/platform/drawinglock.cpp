#include "drawinglock.h"
