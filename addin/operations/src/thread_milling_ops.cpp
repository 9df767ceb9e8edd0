#include "vantor/operations/operations.h"
