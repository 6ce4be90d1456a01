/* The reserved region's capacity in bytes: the title and the largest image. For the assembly
   that lays the region out (stub_region.S, web_region.S); stub_region.h checks it against
   the stored format's limits, so a change of those that this number misses fails the build. */
#pragma once

#define SELFDOC_REGION_CAPACITY 131155
