/*
 * Holds the chosen service variant, 0 until one is set.
 */
#include "tools/service_variant.h"

int g_nServiceVariant = 0;

int SetServiceVariant(int variant) {
    g_nServiceVariant = variant;
    return variant;
}
