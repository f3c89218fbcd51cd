/* The browser build's PNG decoder and encoder: Debian's stb_image and stb_image_write, built here
   as they come, for PNG alone and on memory only (the library reads and writes the files itself). */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
/* The browser build has no threads, and so no thread-local storage. */
#define STBI_NO_THREAD_LOCALS
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
