/* The reserved region's format version and capacity in bytes (the title, the packed word and
   the image area). For the assembly that lays the region out (stub_region.S,
   stub_region_coff.S, stub_region_dos.S, web_region.S); stub_region.h checks both against the stored format's
   limits, so a change of those that these numbers miss fails the build. */
#pragma once

#define SELFDOC_REGION_VERSION 2
#define SELFDOC_REGION_CAPACITY 131415
