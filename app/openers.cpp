#include "openers.h"

void installOpeners()
{
}
