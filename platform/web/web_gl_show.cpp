// Showing frames through WebGL: the canvas' 16-bit pixels are uploaded as a 5-6-5 texture and
// drawn as one quad, one texel per canvas pixel, so the graphics card widens them to 8 bits
// instead of the page's own code. A card reads a field c of m bits as c / (2^m - 1), whose 8-bit
// value would be round(c × 255 / (2^m - 1)); the library widens a field by repeating its bits
// (green 50 is 203, not 202), so the shader takes c back and repeats its bits as the library does,
// and the pixels are the same.
//
// It pays only on a real graphics card: where the browser renders WebGL on the processor
// (SwiftShader, llvmpipe and the like), the upload alone costs more than the canvas path's whole
// show. So the path is chosen once, when the canvas is first sized: WebGL when a context on a
// canvas of its own says its renderer is hardware, the 2D canvas otherwise, unless the player's
// VANTOR_WEB_SHOW (webgl or canvas) decides.
#include <emscripten.h>

#include <string>

#include "platform/driver/settings.h"
#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

// clang-format off
// The renderer a WebGL context reports, into `out`; false when the page has no WebGL.
EM_JS(int, WebGlRenderer, (char* out, int size), {
  const probe = document.createElement("canvas");
  const gl = probe.getContext("webgl");
  if (!gl) return 0;
  const info = gl.getExtension("WEBGL_debug_renderer_info");
  const name = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
  const lose = gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  stringToUTF8(name, out, size);
  return 1;
});

// Makes the page canvas' WebGL context, its program drawing one textured quad, and its texture
// of `width` × `height` 5-6-5 texels; false when the canvas gives no context.
EM_JS(int, StartWebGl, (int width, int height), {
  const element = Module["canvas"] || document.getElementById("canvas");
  if (!element) return 0;
  const gl = element.getContext("webgl", { alpha: false, antialias: false, depth: false, stencil: false,
                                           preserveDrawingBuffer: true, premultipliedAlpha: false });
  if (!gl) return 0;
  const compile = (type, text) => {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, text);
    gl.compileShader(shader);
    return shader;
  };
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER,
      "attribute vec2 corner; varying vec2 at;" +
      "void main() { at = vec2(corner.x + 1.0, 1.0 - corner.y) * 0.5; gl_Position = vec4(corner, 0.0, 1.0); }"));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
      "precision mediump float; uniform sampler2D frame; varying vec2 at;" +
      "void main() {" +
      "  vec3 c = floor(texture2D(frame, at).rgb * vec3(31.0, 63.0, 31.0) + 0.5);" +
      "  vec3 wide = c * vec3(8.0, 4.0, 8.0) + floor(c / vec3(4.0, 16.0, 4.0));" +
      "  gl_FragColor = vec4(wide / 255.0, 1.0);" +
      "}"));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return 0;
  gl.useProgram(program);
  const corners = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, corners);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
  const corner = gl.getAttribLocation(program, "corner");
  gl.enableVertexAttribArray(corner);
  gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 2);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, width, height, 0, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, null);
  Module.vantorGl = { gl: gl, width: width, height: height };
  return 1;
});

// Uploads rows y to y + h of the `width`-pixel-wide 5-6-5 picture at `pixels` and draws the quad.
EM_JS(void, ShowWebGl, (const void* pixels, int width, int height, int y, int h), {
  const view = Module.vantorGl;
  if (!view) return;
  const gl = view.gl;
  if (view.width !== width || view.height !== height) {
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, width, height, 0, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, null);
    view.width = width;
    view.height = height;
  }
  gl.viewport(0, 0, width, height);
  const rows = new Uint16Array(HEAPU8.buffer, pixels + y * width * 2, h * width);
  gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, y, width, h, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, rows);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  Module.vantorFramesShown = (Module.vantorFramesShown || 0) + 1;
});
// clang-format on

// Renderers that draw on the processor, by the words their names carry.
bool SoftwareRenderer(const std::string& name) {
  for (const char* word : {"SwiftShader", "llvmpipe", "softpipe", "Software", "Microsoft Basic Render"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string chosenPath = "a 2D canvas (putImageData)";

}  // namespace

bool ChooseWebGl(int width, int height) {
  const int setting = ChosenSetting("VANTOR_WEB_SHOW", {"webgl", "canvas"}, "a way to show frames", "the renderer's");
  if (setting == 1) {
    chosenPath = "a 2D canvas (putImageData), as VANTOR_WEB_SHOW asks";
    return false;
  }
  char renderer[256] = {};
  const bool hasWebGl = WebGlRenderer(renderer, sizeof renderer) != 0;
  const bool hardware = hasWebGl && !SoftwareRenderer(renderer);
  if (setting != 0 && !hardware) {
    chosenPath = hasWebGl ? std::string("a 2D canvas (putImageData): WebGL renders on the processor (") + renderer + ")"
                          : std::string("a 2D canvas (putImageData): the page has no WebGL");
    return false;
  }
  if (!StartWebGl(width, height)) {
    chosenPath = "a 2D canvas (putImageData): the canvas gave no WebGL context";
    return false;
  }
  chosenPath = std::string("WebGL, a 5-6-5 texture (") + renderer + (setting == 0 ? "; VANTOR_WEB_SHOW asks" : "") + ")";
  return true;
}

void ShowThroughWebGl(const std::uint16_t* pixels, int width, int height, int y, int h) {
  ShowWebGl(pixels, width, height, y, h);
}

const char* ShowPath() { return chosenPath.c_str(); }

}  // namespace vantor::platform::web
