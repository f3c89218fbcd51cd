/* The OGG Vorbis decoder: Debian's stb_vorbis, built here so that the desktop and the browser
   builds decode with the same code. Only the pull interface from files and memory is used. */
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
