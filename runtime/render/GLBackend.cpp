/*
 * Draws camera passes and interface quads through OpenGL 3.3 core, with SDL supplying the context
 * and the entry points. A frame opens with BeginFrame, which clears an off-screen screen frame and
 * prunes dead cache entries. RenderCamera and DrawUI then draw into that frame, except that a
 * camera with a target draws into its render texture, whose pixels are read back to the CPU.
 * Present copies the frame to the window. Impl holds what these calls share: the programs, the
 * framebuffers, and the GL copies of meshes and textures, cached by instance ID and refreshed when
 * a version number differs.
 */
#include "runtime/render/GLBackend.h"

#include <SDL2/SDL.h>
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "runtime/core/Log.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/ui/PixelTexture.h"

namespace rt {

// The GL entry points we use, loaded through SDL (no link-time GL dispatch assumptions).
#define RT_GL_FUNCS(X)                                                                                     \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLSCISSORPROC, Scissor)           \
    X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(PFNGLCLEARCOLORPROC, ClearColor)             \
    X(PFNGLCLEARPROC, Clear) X(PFNGLCLEARDEPTHPROC, ClearDepth) X(PFNGLDEPTHMASKPROC, DepthMask)           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                       \
    X(PFNGLCULLFACEPROC, CullFace) X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLREADPIXELSPROC, ReadPixels)     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLGENTEXTURESPROC, GenTextures)                               \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)         \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWARRAYSPROC, DrawArrays)                               \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLLINKPROGRAMPROC, LinkProgram)                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)                     \
    X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORM3FVPROC, Uniform3fv)     \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv) X(PFNGLUNIFORM1FVPROC, Uniform1fv) X(PFNGLUNIFORM1IVPROC, Uniform1iv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)           \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)     \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) \
    X(PFNGLFINISHPROC, Finish) X(PFNGLGETERRORPROC, GetError) X(PFNGLDRAWBUFFERPROC, DrawBuffer)                 \
    X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)

// RT_GL_FUNCS is expanded twice here, once to declare a pointer per entry and once to load it, so
// a new GL function needs only a new entry in that list. The pointers are null until Load runs,
// and Load needs a current context.
struct GLFunctions {
#define RT_GL_DECL(type, name) type name = nullptr;
    RT_GL_FUNCS(RT_GL_DECL)
#undef RT_GL_DECL
    bool Load() {
        // A missing name does not stop the loop, so the log lists every one that could not be
        // found. A single miss still makes Load false, and Init then gives up.
        bool ok = true;
#define RT_GL_LOAD(type, name)                                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                   \
    if (!name) {                                                                        \
        Log::Warning("GL: missing entry point gl{}", #name);                             \
        ok = false;                                                                     \
    }
        RT_GL_FUNCS(RT_GL_LOAD)
#undef RT_GL_LOAD
        return ok;
    }
};

namespace {

constexpr int kMaxLights = kMaxLightsPerDraw;  // the shaders' arrays are this long

// Shared by the Lit, Transparent and Unlit programs. The attribute locations 0 to 3 must match the
// attr calls in MeshFor. uST carries the texture scale in xy and the offset in zw: a coordinate of
// 0.5 with scale 2 and offset 0.25 samples at 1.25.
const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uST;
uniform mat4 uShadowVP;
uniform float uShadowOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    // Where the shadow map is read: a little off the surface along its normal, against acne.
    vShadow = uShadowVP * vec4(w.xyz + normalize(vNormal) * uShadowOffset, 1.0);
    vUV = aUV * uST.xy + uST.zw;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// Lights of type 1 shine along a direction without falloff; other types fade to nothing at their
// range, as the square of what is left: at distance 5 with range 10 the factor is 0.5 * 0.5 =
// 0.25. Points outside the shadow map or past its far end count as lit. uShadowStrength sets how
// dark a shadow gets: at 0.6 a fully covered point keeps 0.4 of that light. The light arrays must
// hold kMaxLights entries, since RenderCamera uploads that many.
const char* kLitFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uAmbient;
uniform vec3 uCamPos;
uniform int uLightCount;
uniform int uLightType[4];
uniform vec3 uLightPos[4];
uniform vec3 uLightDir[4];
uniform vec4 uLightColor[4];
uniform float uLightRange[4];
uniform float uGloss;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uBumpMap;
uniform int uHasBump;
uniform int uShadowIndex;     // the light of this draw's set that casts shadows; -1 none
uniform float uShadowStrength;
uniform int uShadowSoft;
uniform vec2 uShadowTexel;
in vec4 vShadow;
out vec4 oColor;
// How much of the shadow light reaches this point (1 lit, 0 in shadow).
float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum;
    if (uShadowSoft == 1) {
        // Four filtered taps a texel and a half apart: a soft edge for the price of four.
        vec2 o = uShadowTexel * 0.75;
        sum = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z)));
    } else {
        sum = texture(uShadowMap, p);
    }
    return mix(1.0, sum, uShadowStrength);
}
// The normal map's normal, in a frame made from the screen-space change of position and
// texture coordinates: no tangents needed in the meshes.
vec3 Bumped(vec3 n) {
    vec3 t = texture(uBumpMap, vUV).xyz * 2.0 - 1.0;
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(vUV), duv2 = dFdy(vUV);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
    float m = max(dot(T, T), dot(B, B));
    if (m <= 1e-20) return n;
    float s = inversesqrt(m);
    return normalize(mat3(T * s, B * s, n) * t);
}
void main() {
    vec4 base = texture(uMainTex, vUV) * uColor * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasBump == 1) n = Bumped(n);
    vec3 v = normalize(uCamPos - vWorld);
    // Sky above, a warm floor bounce below.
    float hemi = n.y * 0.5 + 0.5;
    vec3 light = uAmbient.rgb * mix(vec3(0.75, 0.7, 0.65), vec3(1.05, 1.05, 1.1), hemi);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float att = 1.0;
        if (uLightType[i] == 1) {
            l = -normalize(uLightDir[i]);
        } else {
            vec3 d = uLightPos[i] - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float f = clamp(1.0 - dist / max(uLightRange[i], 1e-4), 0.0, 1.0);
            att = f * f;
        }
        float ndl = max(dot(n, l), 0.0);
        if (i == uShadowIndex && ndl > 0.0) att *= Lit();
        vec3 c = uLightColor[i].rgb * uLightColor[i].a * att;
        light += c * ndl;
        vec3 h = normalize(l + v);
        specular += c * pow(max(dot(n, h), 0.0), 48.0) * uGloss * step(0.0, ndl);
    }
    oColor = vec4(base.rgb * light + specular, base.a);
}
)";

// Has no light, gloss or bump uniforms, so their locations stay -1 in Prog, and RenderCamera takes
// that as the sign to skip the light and shadow set-up for this program.
const char* kUnlitFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = texture(uMainTex, vUV) * uColor * vColor; }
)";

// Reads only attribute 0, so the shadow pass can draw with the same vertex arrays that MeshFor
// builds for the visible pass.
const char* kShadowVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written without any
// help from the fragment shader.
const char* kShadowFS = R"(#version 330 core
void main() {}
)";

// Positions arrive in pixels with the origin at the bottom left and are mapped to -1..1: with a
// screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. Location 1 is left unused, so that uv
// and colour keep the same numbers as in the mesh shader.
const char* kUIVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaTex set, the colour comes from the vertex alone and the texture only scales its
// alpha, so one glyph atlas serves text of any colour.
const char* kUIFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform int uAlphaTex;
out vec4 oColor;
void main() {
    vec4 t = texture(uMainTex, vUV);
    // Glyph atlases hold coverage only.
    oColor = uAlphaTex == 1 ? vec4(vColor.rgb, vColor.a * t.a) : t * vColor;
}
)";

// The values index Impl::progs, so their count and the slots linked in Init must stay in step. Lit
// and Transparent are built from the same shaders as two program objects. The Sprite slot holds
// the interface shader that DrawUI uses; a sprite material on a mesh is drawn with the Unlit
// program instead.
enum class Program { Lit, Unlit, Transparent, Sprite };

// Chooses by case-sensitive parts of the shader name, and the order of the tests matters. A name
// with "UI" or "Sprite" wins whatever its queue. A name with "Unlit" gives Unlit at queue 2000 but
// Sprite at 3000. Any other name is Transparent from queue 2500 up and Lit below it.
Program ProgramFor(const Material& m) {
    std::string_view s = m.shader();
    if (s.find("UI") != s.npos || s.find("Sprite") != s.npos) return Program::Sprite;
    if (s.find("Unlit") != s.npos) return m.renderQueue() >= 2500 ? Program::Sprite : Program::Unlit;
    if (m.renderQueue() >= 2500) return Program::Transparent;
    return Program::Lit;
}

// A linked program with its uniform locations. A location of -1 means the program has no such
// uniform; GL ignores writes to -1, so shared code can set a uniform without asking which program
// is in use.
struct Prog {
    GLuint id = 0;
    GLint mvp = -1, model = -1, normalMat = -1, st = -1, mainTex = -1, color = -1, ambient = -1, camPos = -1;
    GLint lightCount = -1, lightType = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightRange = -1, gloss = -1;
    GLint screen = -1, alphaTex = -1;
    GLint shadowMap = -1, shadowVP = -1, shadowIndex = -1, shadowStrength = -1, shadowSoft = -1, shadowTexel = -1;
    GLint shadowOffset = -1, bumpMap = -1, hasBump = -1;
};

// The GL copy of one mesh. `version` is the mesh version last uploaded, which MeshFor compares to
// decide on a new upload, and `mesh` lets Prune notice that the object is gone.
struct MeshGL {
    Ref<Mesh> mesh;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, size_t>> ranges;  // per sub-mesh: first index, count
};

// One kind of entry serves ordinary, render and interface textures. `version` is the content last
// uploaded, or last read back for a render target. `owner` stays empty for entries made by Upload;
// Prune passes those over, and they leave through ForgetTexture.
struct TexGL {
    GLuint tex = 0;
    uint64_t version = 0;
    int w = 0, h = 0;
    GLuint fbo = 0, depth = 0;  // render textures only
    Ref<Object> owner;          // interface textures, which do not say when they go
};

}  // namespace

// The helpers here expect the context to be current already, which the public methods see to. They
// bind textures, buffers and framebuffers and leave them bound, so a caller must bind what it
// needs after calling them, not before.
struct GLBackend::Impl {
    GLFunctions gl;
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    SDL_GLContext context = nullptr;
    Prog progs[4];
    // MeshFor and Upload hand out pointers into these maps. An unordered_map keeps its elements in
    // place when others are inserted, so such a pointer lasts until its own entry is erased, by
    // Prune or ForgetTexture.
    std::unordered_map<int, MeshGL> meshes;
    std::unordered_map<int, TexGL> textures;
    // A single opaque white texel, bound where there is no usable texture: multiplying by it
    // leaves the material and vertex colours as they are.
    GLuint white = 0;
    // The screen: an off-screen frame, copied to the window on Present.
    GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
    int screenW = 0, screenH = 0;
    GLuint uiVao = 0, uiVbo = 0;
    // The shadow map of the pass being drawn: a depth texture compared on sampling.
    static constexpr int kShadowSize = 1024;
    Prog shadowProg;
    GLuint shadowFbo = 0, shadowTex = 0;

    // Builds the depth texture and its framebuffer on the first call and returns at once
    // afterwards. On that first call it leaves the shadow framebuffer bound.
    void EnsureShadowMap() {
        if (shadowFbo) return;
        gl.GenTextures(1, &shadowTex);
        gl.BindTexture(GL_TEXTURE_2D, shadowTex);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // Linear filtering together with the compare mode below lets the driver blend the results
        // of neighbouring depth comparisons, which softens the edge even for a single tap.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl.GenFramebuffers(1, &shadowFbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // With no colour attachment, both buffers have to be set to none, or a 3.3 context reports
        // the framebuffer as incomplete.
        gl.DrawBuffer(GL_NONE);
        gl.ReadBuffer(GL_NONE);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("GL: the shadow map is incomplete");
    }

    uint64_t shadowSignature = 0;

    // What the shadow map shows: the light's view and every caster's mesh, version and pose.
    static uint64_t SignatureOf(const ShadowPass& shadow) {
        uint64_t h = 1469598103934665603ull;
        // Each byte is xored in and the sum multiplied, so the result depends on the order of the
        // bytes and of the casters: the same casters in another order cause a redraw. Overflow
        // simply wraps, as unsigned arithmetic does.
        auto mix = [&](const void* data, size_t n) {
            const auto* b = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        };
        mix(glm::value_ptr(shadow.viewProjection), sizeof(Mat4));
        for (const DrawItem& item : shadow.casters) {
            const int id = item.mesh->GetInstanceID();
            const uint64_t version = item.mesh->version();
            mix(&id, sizeof id), mix(&version, sizeof version), mix(&item.subMesh, sizeof item.subMesh);
            mix(glm::value_ptr(item.model), sizeof(Mat4));
        }
        return h;
    }

    // Draws the casters' depth as the light sees them; a map that would come out the same as
    // the last one (nothing moved) is kept.
    void RenderShadowMap(const ShadowPass& shadow) {
        // Noted before EnsureShadowMap creates the framebuffer, because a new map holds no depth
        // yet and must be drawn whatever the signature says.
        const bool fresh = !shadowFbo;
        EnsureShadowMap();
        const uint64_t signature = SignatureOf(shadow);
        if (!fresh && signature == shadowSignature) return;
        shadowSignature = signature;
        gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        gl.Viewport(0, 0, kShadowSize, kShadowSize);
        // A clear obeys both the scissor rectangle and the depth mask, so both are put in a known
        // state first; otherwise part of the old map, or all of it, could survive.
        gl.Disable(GL_SCISSOR_TEST);
        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.Disable(GL_CULL_FACE);  // thin and open shapes cast from either side
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the light, more on slanted faces, so that a
        // lit surface does not shadow itself through rounding. The normal offset in kMeshVS works
        // towards the same end when the map is read.
        gl.PolygonOffset(1.5f, 2.0f);
        gl.UseProgram(shadowProg.id);
        for (const DrawItem& item : shadow.casters) {
            // Materials that resolve to Sprite cast no shadow. Transparent ones do, and a full
            // one, since the shadow shader never looks at alpha.
            if (ProgramFor(*item.material) == Program::Sprite) continue;
            MeshGL* mg = MeshFor(*item.mesh);
            // A sub-mesh the mesh does not have is skipped. A negative number is caught too, since
            // it turns into a huge size_t.
            if (static_cast<size_t>(item.subMesh) >= mg->ranges.size()) continue;
            const Mat4 mvp = shadow.viewProjection * item.model;
            gl.UniformMatrix4fv(shadowProg.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
            auto [first, count] = mg->ranges[static_cast<size_t>(item.subMesh)];
            gl.BindVertexArray(mg->vao);
            gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * 4));
        }
        gl.Disable(GL_POLYGON_OFFSET_FILL);
    }

    // A failed compile is only logged and the shader is returned all the same; the link then
    // fails, and Link is what reports false to Init.
    GLuint Compile(GLenum kind, const char* src) {
        GLuint s = gl.CreateShader(kind);
        gl.ShaderSource(s, 1, &src, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            Log::Error("GL: shader did not compile: {}", log);
        }
        return s;
    }

    // Builds a program and looks up the uniforms of every shader pair by name, so one function
    // serves the mesh, interface and shadow programs. On failure the program's id stays in `p`,
    // and the destructor deletes it.
    bool Link(Prog& p, const char* vs, const char* fs) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        p.id = gl.CreateProgram();
        gl.AttachShader(p.id, v);
        gl.AttachShader(p.id, f);
        gl.LinkProgram(p.id);
        // A shader still attached to a program is only marked for deletion here; GL frees it once
        // the program itself is deleted.
        gl.DeleteShader(v);
        gl.DeleteShader(f);
        GLint ok = 0;
        gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
            Log::Error("GL: program did not link: {}", log);
            return false;
        }
        // Gives -1 for a name the program lacks or the driver dropped as unused. For an array, the
        // plain name gives the location of its first element, which is what the array uploads in
        // RenderCamera need.
        auto u = [&](const char* n) { return gl.GetUniformLocation(p.id, n); };
        p.mvp = u("uMVP"), p.model = u("uModel"), p.normalMat = u("uNormalMat"), p.st = u("uST");
        p.mainTex = u("uMainTex"), p.color = u("uColor"), p.ambient = u("uAmbient"), p.camPos = u("uCamPos");
        p.lightCount = u("uLightCount"), p.lightType = u("uLightType"), p.lightPos = u("uLightPos");
        p.lightDir = u("uLightDir"), p.lightColor = u("uLightColor"), p.lightRange = u("uLightRange");
        p.gloss = u("uGloss"), p.screen = u("uScreen"), p.alphaTex = u("uAlphaTex");
        p.bumpMap = u("uBumpMap"), p.hasBump = u("uHasBump");
        p.shadowMap = u("uShadowMap"), p.shadowVP = u("uShadowVP"), p.shadowIndex = u("uShadowIndex");
        p.shadowStrength = u("uShadowStrength"), p.shadowSoft = u("uShadowSoft"), p.shadowTexel = u("uShadowTexel");
        p.shadowOffset = u("uShadowOffset");
        return true;
    }

    void EnsureScreen(int w, int h) {
        if (w == screenW && h == screenH && screenFbo) return;
        if (screenFbo) {
            gl.DeleteFramebuffers(1, &screenFbo);
            gl.DeleteTextures(1, &screenColor);
            gl.DeleteRenderbuffers(1, &screenDepth);
        }
        screenW = w, screenH = h;
        MakeTarget(w, h, screenFbo, screenColor, screenDepth);
    }

    // Builds a framebuffer around a colour texture and a new depth-stencil buffer. The texture is
    // created only when `color` is 0: a render texture arrives with the one Upload made, and that
    // one is attached, so later draws can sample what was rendered. The new framebuffer is left
    // bound.
    void MakeTarget(int w, int h, GLuint& fbo, GLuint& color, GLuint& depth) {
        if (!color) {
            gl.GenTextures(1, &color);
            gl.BindTexture(GL_TEXTURE_2D, color);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        gl.GenRenderbuffers(1, &depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl.GenFramebuffers(1, &fbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("GL: a {}x{} render target is incomplete", w, h);
    }

    // Works on the texture bound to the active unit. Upload calls it even when no pixels are sent,
    // so a changed wrap or filter mode takes effect without a new content version. The filters
    // avoid mipmaps because only level 0 is ever uploaded.
    void SetSampling(const Texture& t) {
        GLint wrap = t.wrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                     : t.wrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                               : GL_REPEAT;
        GLint filter = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    // The GL copy of a texture, uploaded when the CPU pixels moved on.
    TexGL* Upload(const Texture& t) {
        // GL reads width * height texels from the pointer it is given, so a pixel array of another
        // length must never reach it. Null tells the caller there is nothing to draw with:
        // BindTexture falls back to white, and RenderCamera gives up the pass.
        if (t.width() <= 0 || t.height() <= 0 || t.pixels().size() != static_cast<size_t>(t.width()) * t.height())
            return nullptr;
        TexGL& e = textures[t.GetInstanceID()];
        // A new entry has size 0 x 0, so this is true on first use and the pixels are sent even if
        // the texture's content version is still 0.
        bool sizeChanged = e.w != t.width() || e.h != t.height();
        if (sizeChanged && e.tex) {
            gl.DeleteTextures(1, &e.tex);
            // The framebuffer and depth buffer were made for the old size and texture, so they go
            // as well. The entry is then reset, and its zero fbo makes RenderCamera build a new
            // target.
            if (e.fbo) gl.DeleteFramebuffers(1, &e.fbo), gl.DeleteRenderbuffers(1, &e.depth);
            e = TexGL{};
        }
        if (!e.tex) gl.GenTextures(1, &e.tex);
        gl.BindTexture(GL_TEXTURE_2D, e.tex);
        if (e.version != t.contentVersion() || sizeChanged) {
            // Rows are expected to start on 4-byte boundaries. RGBA8 texels are 4 bytes each, so a
            // row of any width meets that without padding.
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          t.pixels().data());
            e.version = t.contentVersion();
            e.w = t.width(), e.h = t.height();
        }
        SetSampling(t);
        return &e;
    }

    // Unit 0 is chosen first because Upload binds to whichever unit is active. It also stays
    // active afterwards, which undoes a switch to another unit, such as the one for the bump map
    // in RenderCamera.
    void BindTexture(const Texture* t) {
        gl.ActiveTexture(GL_TEXTURE0);
        TexGL* e = t ? Upload(*t) : nullptr;
        if (!e) gl.BindTexture(GL_TEXTURE_2D, white);
    }

    // The interface's textures: ours, or its own CPU pixel type.
    void BindUITexture(const Object* o) {
        // For a null object both casts give null, so a quad without a texture ends up on the white
        // texel below and shows its plain colour.
        if (auto* t = dynamic_cast<const Texture*>(o)) return BindTexture(t);
        gl.ActiveTexture(GL_TEXTURE0);
        auto* p = dynamic_cast<const PixelTexture*>(o);
        if (!p || p->width() <= 0 || p->height() <= 0 ||
            p->pixels().size() != static_cast<size_t>(p->width()) * p->height() * 4) {
            gl.BindTexture(GL_TEXTURE_2D, white);
            return;
        }
        TexGL& e = textures[p->GetInstanceID()];
        // The owner is recorded when the GL texture is made. Prune watches it, because nothing
        // else tells this cache that an interface texture has gone.
        if (!e.tex) gl.GenTextures(1, &e.tex), e.owner.assign(p);
        gl.BindTexture(GL_TEXTURE_2D, e.tex);
        if (e.version != p->version() || e.w != p->width() || e.h != p->height()) {
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width(), p->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          p->pixels().data());
            e.version = p->version(), e.w = p->width(), e.h = p->height();
            // Wrap and filter are fixed for interface textures and GL stores them with the
            // texture, so setting them along with an upload is enough.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }

    // Gives the GL copy of a mesh, rebuilding the whole vertex and index data when its version
    // differs from the uploaded one. The vertex array and buffer names are made once and reused by
    // later uploads. A caller must bind the returned vertex array itself, since an up-to-date mesh
    // returns before any binding.
    MeshGL* MeshFor(const Mesh& m) {
        MeshGL& e = meshes[m.GetInstanceID()];
        if (e.vao && e.version == m.version()) return &e;
        if (!e.vao) {
            gl.GenVertexArrays(1, &e.vao);
            gl.GenBuffers(1, &e.vbo);
            gl.GenBuffers(1, &e.ebo);
        }
        e.mesh = const_cast<Mesh*>(&m);
        e.version = m.version();
        const size_t n = m.vertices().size();
        // Interleaved: position 3, normal 3, uv 2, colour 4.
        std::vector<float> v(n * 12);
        for (size_t i = 0; i < n; ++i) {
            float* p = &v[i * 12];
            const Vec3& pos = m.vertices()[i];
            // Normals, coordinates and colours may be missing or shorter than the positions. The
            // gaps are filled with an upward normal, coordinate 0 and white, so every vertex has
            // its 12 floats.
            Vec3 nr = i < m.normals().size() ? m.normals()[i] : Vec3(0, 1, 0);
            Vec2 uv = i < m.uv().size() ? m.uv()[i] : Vec2(0);
            Color c = i < m.colors().size() ? m.colors()[i] : Color::White();
            p[0] = pos.x, p[1] = pos.y, p[2] = pos.z, p[3] = nr.x, p[4] = nr.y, p[5] = nr.z;
            p[6] = uv.x, p[7] = uv.y, p[8] = c.r, p[9] = c.g, p[10] = c.b, p[11] = c.a;
        }
        std::vector<uint32_t> idx;
        e.ranges.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& t = m.GetTriangles(s);
            // All sub-meshes share one index buffer, one after another. With 36 and 12 indices the
            // ranges are (0, 36) and (36, 12), and the second is drawn from byte 36 * 4 = 144.
            e.ranges.emplace_back(idx.size(), t.size());
            for (int i : t) idx.push_back(static_cast<uint32_t>(i));
        }
        // The vertex array must be bound before the rest: it records the index buffer binding and
        // the attribute pointers, so a draw later needs only this one bind.
        gl.BindVertexArray(e.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, e.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        auto attr = [&](GLuint loc, GLint size, size_t offset) {
            gl.EnableVertexAttribArray(loc);
            gl.VertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        };
        // Location, number of floats, and offset in floats. The colour, for example, starts 8
        // floats or 32 bytes into each 48-byte vertex.
        attr(0, 3, 0), attr(1, 3, 3), attr(2, 2, 6), attr(3, 4, 8);
        return &e;
    }

    // Frees the GL copies of meshes and interface textures whose objects are gone. It needs the
    // context current, and it must not run while a pointer from MeshFor or Upload is in use;
    // BeginFrame calls it before any drawing for that reason.
    void Prune() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!it->second.mesh.object_even_if_destroyed()) {
                gl.DeleteVertexArrays(1, &it->second.vao);
                gl.DeleteBuffers(1, &it->second.vbo);
                gl.DeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            // An empty owner means the entry came from Upload. It is not a sign that the texture
            // has gone, so the entry is kept.
            if (!it->second.owner.empty() && !it->second.owner.object_even_if_destroyed()) {
                gl.DeleteTextures(1, &it->second.tex);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GLBackend::GLBackend() : _impl(std::make_unique<Impl>()) {}

// Also cleans up after an Init that failed part way: without a context the GL calls are skipped,
// and zero ids are left alone. The context is made current first because the deletes act on the
// current one, and the window goes last since the context belongs to it.
GLBackend::~GLBackend() {
    if (!_impl) return;
    if (_impl->context) {
        SDL_GL_MakeCurrent(_impl->window, _impl->context);
        auto& gl = _impl->gl;
        for (auto& [id, m] : _impl->meshes) {
            gl.DeleteVertexArrays(1, &m.vao), gl.DeleteBuffers(1, &m.vbo), gl.DeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : _impl->textures) {
            gl.DeleteTextures(1, &t.tex);
            if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo), gl.DeleteRenderbuffers(1, &t.depth);
        }
        for (auto& p : _impl->progs) if (p.id) gl.DeleteProgram(p.id);
        if (_impl->shadowProg.id) gl.DeleteProgram(_impl->shadowProg.id);
        if (_impl->shadowFbo) gl.DeleteFramebuffers(1, &_impl->shadowFbo), gl.DeleteTextures(1, &_impl->shadowTex);
        SDL_GL_DeleteContext(_impl->context);
    }
    // SDL's video stays up for the process: shutting it down unloads the GL driver, and the next
    // context (tests make many) would load it again.
    if (_impl->ownsWindow && _impl->window) SDL_DestroyWindow(_impl->window);
}

// Must run before the window is created: the attributes set here apply to windows and contexts
// made afterwards, and do not change existing ones.
bool GLBackend::PrepareVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("GL: SDL video could not start: {}", SDL_GetError());
        return false;
    }
    // Keep the GL library loaded once loaded: unloading it with the last window throws away the
    // driver's state, and the next context (tests make many) would load it all again.
    static const bool pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    return true;
}

// The hidden window is there only to carry a context; pictures are drawn to the off-screen frame,
// whose size BeginFrame is given. Sizes below 1 are raised to 1. Returns null when video, the
// window, the context or a shader fails.
std::unique_ptr<GLBackend> GLBackend::CreateOffscreen(int width, int height) {
    // Headless: SDL's offscreen driver makes an EGL context on Mesa with no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!PrepareVideo()) return nullptr;
    SDL_Window* w = SDL_CreateWindow("sushi-lane", 0, 0, std::max(width, 1), std::max(height, 1),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        Log::Warning("GL: no offscreen window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<GLBackend> b(new GLBackend());
    // When Init fails, dropping `b` runs the destructor, which destroys the window as well,
    // because Init takes note of the ownership before anything can go wrong.
    if (!b->Init(w, true)) return nullptr;
    return b;
}

// The window stays the caller's: the destructor deletes only the context made on it. It must
// outlive the backend, which makes the context current on that window even while being destroyed.
std::unique_ptr<GLBackend> GLBackend::CreateForWindow(SDL_Window* window) {
    std::unique_ptr<GLBackend> b(new GLBackend());
    if (!b->Init(window, false)) return nullptr;
    return b;
}

// Creates the context, loads the entry points, links the programs and makes the shared white
// texture and interface buffers, in that order, as each step needs the one before. After a false
// return the backend is fit only for destruction.
bool GLBackend::Init(SDL_Window* window, bool ownsWindow) {
    auto& I = *_impl;
    I.window = window;
    I.ownsWindow = ownsWindow;
    I.context = SDL_GL_CreateContext(window);
    if (!I.context) {
        Log::Warning("GL: no 3.3 core context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, I.context);
    if (!I.gl.Load()) return false;
    auto& gl = I.gl;
    // The chain stops at the first program that fails, so one bad shader makes Init fail. Programs
    // already linked are deleted by the destructor.
    bool ok = I.Link(I.progs[int(Program::Lit)], kMeshVS, kLitFS) && I.Link(I.progs[int(Program::Unlit)], kMeshVS, kUnlitFS) &&
              I.Link(I.progs[int(Program::Transparent)], kMeshVS, kLitFS) && I.Link(I.progs[int(Program::Sprite)], kUIVS, kUIFS) &&
              I.Link(I.shadowProg, kShadowVS, kShadowFS);
    if (!ok) return false;

    gl.GenTextures(1, &I.white);
    gl.BindTexture(GL_TEXTURE_2D, I.white);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A core profile context draws only with a vertex array bound, so the interface gets one of
    // its own and never disturbs the layouts MeshFor recorded.
    gl.GenVertexArrays(1, &I.uiVao);
    gl.GenBuffers(1, &I.uiVbo);
    Log::Info("GL: {} ({})", reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)),
              reinterpret_cast<const char*>(gl.GetString(GL_VERSION)));
    return true;
}

// Gives an empty string before the entry points are loaded, or when GL has no answer.
std::string GLBackend::rendererName() const {
    const GLubyte* s = _impl->gl.GetString ? _impl->gl.GetString(GL_RENDERER) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The context comes first because both helpers create or delete GL objects. Pruning here, before
// the frame's first draw, means no cache pointer is in use when entries disappear.
void GLBackend::BeginFrame(int w, int h) {
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    _impl->EnsureScreen(w, h);
    _impl->Prune();
    // Every frame starts black: a scene without a camera shows nothing rather than the last
    // scene's picture.
    auto& gl = _impl->gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, _impl->screenFbo);
    // A scissor rectangle left on would limit the clear to part of the frame.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera: the shadow map first, then the target and its clear, then the items in the
// order given, and for a render texture the copy back to the CPU. The shadow map has to come first
// because it changes the framebuffer, viewport, culling and program, which the code below then
// sets for the camera.
void GLBackend::RenderCamera(const CameraPass& pass) {
    auto& I = *_impl;
    auto& gl = I.gl;
    SDL_GL_MakeCurrent(I.window, I.context);
    // Without a light or without casters no map is drawn or sampled, and the shader is given
    // shadow index -1, so all lights reach everything.
    const bool shadows = pass.shadow.light >= 0 && !pass.shadow.casters.empty();
    if (shadows) I.RenderShadowMap(pass.shadow);
    int tw = I.screenW, th = I.screenH;
    TexGL* target = nullptr;
    if (pass.target) {
        RenderTexture& rt = *pass.target;
        if (!rt.IsCreated() && !rt.Create()) return;
        target = I.Upload(rt);  // brings pixels drawn on the CPU along
        // `target` stays valid through the draws below although they add cache entries, because
        // map elements do not move. Leaving here is harmless to later passes, as the scissor test
        // has not been turned on yet.
        if (!target) return;
        // Upload has already made the colour texture, so MakeTarget only adds the framebuffer and
        // the depth buffer around it. Both are kept in the entry for the next pass.
        if (!target->fbo) I.MakeTarget(rt.width(), rt.height(), target->fbo, target->tex, target->depth);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        tw = rt.width(), th = rt.height();
    } else {
        if (!I.screenFbo) I.EnsureScreen(tw, th);
        gl.BindFramebuffer(GL_FRAMEBUFFER, I.screenFbo);
    }
    int vx = static_cast<int>(pass.pixelRect.x), vy = static_cast<int>(pass.pixelRect.y);
    int vw = static_cast<int>(pass.pixelRect.z), vh = static_cast<int>(pass.pixelRect.w);
    gl.Viewport(vx, vy, vw, vh);
    gl.Enable(GL_SCISSOR_TEST);
    // The viewport does not limit a clear, but the scissor does. Without it, a camera covering
    // half the screen would wipe the other half too.
    gl.Scissor(vx, vy, vw, vh);
    gl.DepthMask(GL_TRUE);
    // Skybox clears to the background colour just as SolidColor does. Depth keeps the picture and
    // lets this camera draw over it, and Nothing keeps both colour and depth.
    if (pass.clearFlags == CameraClearFlags::SolidColor || pass.clearFlags == CameraClearFlags::Skybox) {
        gl.ClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);  // clockwise front faces, as a left-handed world winds them

    const Mat4 vp = pass.projection * pass.view;
    Program current = Program::Sprite;
    const Prog* p = nullptr;
    // Each distinct light set's uniforms, packed once a pass; a draw switches sets by index.
    struct PackedLights {
        int count = 0;
        int types[kMaxLights] = {};
        float pos[kMaxLights * 3] = {}, dir[kMaxLights * 3] = {}, col[kMaxLights * 4] = {}, range[kMaxLights] = {};
        int shadowIndex = -1;  // which of them casts the pass's shadow
    };
    std::vector<PackedLights> packed(pass.lightSets.size());
    for (size_t s = 0; s < pass.lightSets.size(); ++s) {
        const LightSet& set = pass.lightSets[s];
        PackedLights& pk = packed[s];
        // Never more lights than the shader arrays hold; those past the limit are dropped from the
        // end of the set.
        pk.count = std::min(set.count, kMaxLights);
        for (int i = 0; i < pk.count; ++i) {
            const LightData& l = pass.lights[static_cast<size_t>(set.index[static_cast<size_t>(i)])];
            // The shader only tells 1, a directional light, from everything else, so the other
            // types are all sent as 2 and drawn as lights with a position and a range.
            pk.types[i] = static_cast<int>(l.type) == 1 ? 1 : 2;
            std::memcpy(&pk.pos[i * 3], &l.position, 12);
            std::memcpy(&pk.dir[i * 3], &l.direction, 12);
            // The intensity travels in the alpha channel, and the shader multiplies the colour by
            // it.
            pk.col[i * 4] = l.color.r, pk.col[i * 4 + 1] = l.color.g, pk.col[i * 4 + 2] = l.color.b, pk.col[i * 4 + 3] = l.intensity;
            pk.range[i] = l.range;
            // Turns the pass-wide light number into a position within this set. If the set holds
            // lights 4, 2, 7 and light 2 casts the shadow, shadowIndex is 1. A set without that
            // light keeps -1, and its items receive no shadow.
            if (set.index[static_cast<size_t>(i)] == pass.shadow.light) pk.shadowIndex = i;
        }
    }
    const PackedLights none;
    const PackedLights* uploaded = nullptr;
    for (const DrawItem& item : pass.items) {
        Program which = ProgramFor(*item.material);
        // Sprite materials on meshes draw unlit, blended.
        const Prog& prog = which == Program::Sprite ? I.progs[int(Program::Unlit)] : I.progs[int(which)];
        if (&prog != p) {
            p = &prog;
            current = which;
            // Uniforms belong to a program, so after a switch the light set last uploaded means
            // nothing and has to be sent again.
            uploaded = nullptr;
            gl.UseProgram(prog.id);
            gl.Uniform1i(prog.mainTex, 0);
            // True only for the programs built from kLitFS. What is set here is the same for the
            // whole pass, so it is sent on a program switch rather than for each item.
            if (prog.lightCount >= 0) {
                gl.Uniform4f(prog.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b, 1);
                gl.Uniform3fv(prog.camPos, 1, glm::value_ptr(pass.cameraPosition));
                gl.Uniform1i(prog.shadowMap, 1);
                gl.Uniform1i(prog.bumpMap, 2);
                // The shadow map sits on unit 1, the bump map on 2 and the main texture on 0,
                // matching the sampler uniforms. Unit 0 is made active again so that later binds
                // do not replace the map.
                gl.ActiveTexture(GL_TEXTURE1);
                gl.BindTexture(GL_TEXTURE_2D, shadows ? I.shadowTex : 0);
                gl.ActiveTexture(GL_TEXTURE0);
                gl.UniformMatrix4fv(prog.shadowVP, 1, GL_FALSE, glm::value_ptr(pass.shadow.viewProjection));
                gl.Uniform1f(prog.shadowStrength, pass.shadow.strength);
                gl.Uniform1i(prog.shadowSoft, pass.shadow.soft ? 1 : 0);
                gl.Uniform2f(prog.shadowTexel, 1.0f / Impl::kShadowSize, 1.0f / Impl::kShadowSize);
                // Two of the map's texels, in world units, off the surface: no self-shadowing
                // stripes however large the area the map covers.
                const Mat4& svp = pass.shadow.viewProjection;
                // The length of the matrix's first row is how much clip space one world unit
                // covers, and clip space is 2 wide. For an orthographic light view 20 units wide
                // it is 0.1, so 2 / 0.1 gives back 20, and the offset is 2 * 20 / 1024, about
                // 0.039 units.
                const float across = glm::length(Vec3(svp[0][0], svp[1][0], svp[2][0]));
                gl.Uniform1f(prog.shadowOffset, across > 0 ? 2.0f * (2.0f / across) / Impl::kShadowSize : 0.0f);
            }
        }
        if (prog.lightCount >= 0) {
            const size_t set = static_cast<size_t>(item.lightSet);
            // An index outside the list, negative ones included, gives the empty set: the item is
            // then lit by the ambient light alone.
            const PackedLights* lights = set < packed.size() ? &packed[set] : &none;
            // Items that follow each other with the same set share one upload, which is why the
            // sets are compared by address.
            if (lights != uploaded) {
                uploaded = lights;
                gl.Uniform1i(prog.shadowIndex, shadows ? lights->shadowIndex : -1);
                gl.Uniform1i(prog.lightCount, lights->count);
                gl.Uniform1iv(prog.lightType, kMaxLights, lights->types);
                gl.Uniform3fv(prog.lightPos, kMaxLights, lights->pos);
                gl.Uniform3fv(prog.lightDir, kMaxLights, lights->dir);
                gl.Uniform4fv(prog.lightColor, kMaxLights, lights->col);
                gl.Uniform1fv(prog.lightRange, kMaxLights, lights->range);
            }
        }
        bool blend = item.queue >= 2500 || current == Program::Sprite;
        if (blend) {
            gl.Enable(GL_BLEND);
            // Alpha has its own factors so that a target keeps correct coverage. Drawing alpha 0.5
            // over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour's factors it would
            // fall to 0.25 + 0.5 = 0.75 and leave the target partly see-through.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended items are still hidden by nearer solid ones, but write no depth, so they do
            // not hide blended items drawn after them.
            gl.DepthMask(GL_FALSE);
        } else {
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        }
        const Material& m = *item.material;
        Mat4 mvp = vp * item.model;
        // The inverse transpose keeps normals at right angles to the surface when the model is
        // scaled unevenly; the model matrix itself would tilt them.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
        gl.UniformMatrix4fv(prog.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        gl.UniformMatrix4fv(prog.model, 1, GL_FALSE, glm::value_ptr(item.model));
        gl.UniformMatrix3fv(prog.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        Vec2 s = m.GetTextureScale("_MainTex"), o = m.GetTextureOffset("_MainTex");
        gl.Uniform4f(prog.st, s.x, s.y, o.x, o.y);
        Color c = m.color();
        gl.Uniform4f(prog.color, c.r, c.g, c.b, c.a);
        if (prog.gloss >= 0) gl.Uniform1f(prog.gloss, m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.3f);
        if (prog.hasBump >= 0) {
            const Texture* bump = m.GetTexture("_BumpMap");
            // Upload binds to the active unit, so unit 2 must be chosen before it is called.
            // Without a usable bump map the white texel keeps the sampler valid, and uHasBump at 0
            // stops the shader from reading it as normals.
            gl.ActiveTexture(GL_TEXTURE2);
            TexGL* e = bump ? I.Upload(*bump) : nullptr;
            if (!e) gl.BindTexture(GL_TEXTURE_2D, I.white);
            gl.Uniform1i(prog.hasBump, e ? 1 : 0);
        }
        I.BindTexture(m.mainTexture());
        MeshGL* mg = I.MeshFor(*item.mesh);
        // An item that names a sub-mesh the mesh lacks, or a negative one, is passed over.
        if (static_cast<size_t>(item.subMesh) >= mg->ranges.size()) continue;
        auto [first, count] = mg->ranges[static_cast<size_t>(item.subMesh)];
        gl.BindVertexArray(mg->vao);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(first * 4));
    }
    // The depth mask must be on again when the pass ends, or the depth clear in the next
    // BeginFrame would do nothing. The scissor test is turned off because it would also cut the
    // copy in Present.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);

    if (pass.target) {
        // Read the picture back: the CPU copy stays the truth.
        RenderTexture& rt = *pass.target;
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        // Rows come back bottom first, the same order in which Upload sends them, so the picture
        // needs no flipping either way.
        gl.ReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, rt.mutablePixels().data());
        rt.MarkChanged();
        // MarkChanged moves the content version on, but the GL texture already holds these pixels.
        // Taking over the new version keeps the next Upload from sending them back.
        target->version = rt.contentVersion();
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the quads over the screen frame in list order, without depth, so later quads cover earlier
// ones. It expects BeginFrame to have made the frame, and `w` and `h` are the pixel size that the
// quads' corners refer to.
void GLBackend::DrawUI(const UIDrawList& list, int w, int h) {
    if (list.quads().empty()) return;
    auto& I = *_impl;
    auto& gl = I.gl;
    SDL_GL_MakeCurrent(I.window, I.context);
    gl.BindFramebuffer(GL_FRAMEBUFFER, I.screenFbo);
    gl.Viewport(0, 0, w, h);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Prog& p = I.progs[int(Program::Sprite)];
    gl.UseProgram(p.id);
    gl.Uniform1i(p.mainTex, 0);
    // The interface shader has no uColor, so this location is -1 and GL ignores the call; the tint
    // travels with each vertex instead.
    gl.Uniform4f(p.color, 1, 1, 1, 1);
    gl.Uniform2f(p.screen, static_cast<float>(w), static_cast<float>(h));
    gl.BindVertexArray(I.uiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    const GLsizei stride = 8 * sizeof(float);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));

    std::vector<float> verts;
    const auto& quads = list.quads();
    size_t i = 0;
    while (i < quads.size()) {
        // A run of quads with the same texture and clip is one draw.
        size_t j = i;
        verts.clear();
        // Only neighbours are merged, which keeps the order of drawing: textures A, A, B, A make
        // three draws, not two. Clip rectangles are compared only when clipping is on.
        while (j < quads.size() && quads[j].texture == quads[i].texture &&
               quads[j].alphaTexture == quads[i].alphaTexture && quads[j].clipped == quads[i].clipped &&
               (!quads[j].clipped || quads[j].clip == quads[i].clip)) {
            const UIQuad& q = quads[j];
            // Corners 0 to 3 go round the quad, and `uv` holds two opposite corners, xy for corner
            // 0 and zw for corner 2. The order below splits it into triangles 0-1-2 and 0-2-3;
            // culling is off, so their winding does not matter.
            const Vec2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) {
                verts.insert(verts.end(), {q.corners[k].x, q.corners[k].y, uvs[k].x, uvs[k].y, q.color.r, q.color.g,
                                           q.color.b, q.color.a});
            }
            ++j;
        }
        const UIQuad& first = quads[i];
        if (first.clipped) {
            gl.Enable(GL_SCISSOR_TEST);
            // The scissor takes whole pixels, so the fractions are rounded outward on position and
            // size. A negative size is raised to 0, because GL rejects negative ones; such a clip
            // then shows nothing.
            gl.Scissor(static_cast<GLint>(std::floor(first.clip.x)), static_cast<GLint>(std::floor(first.clip.y)),
                       static_cast<GLsizei>(std::max(std::ceil(first.clip.width), 0.0f)),
                       static_cast<GLsizei>(std::max(std::ceil(first.clip.height), 0.0f)));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        gl.Uniform1i(p.alphaTex, first.alphaTexture ? 1 : 0);
        I.BindUITexture(first.texture);
        gl.BindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
        // Eight floats make a vertex, so a single quad's 48 floats give 6 vertices.
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 8));
        i = j;
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the frame's pixels, bottom row first. The result has w * h entries even when there is no
// frame or its size differs; the pixels are then left at their default. Negative sizes count as 0.
std::vector<Color32> GLBackend::ReadScreen(int w, int h) {
    auto& I = *_impl;
    std::vector<Color32> out(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
    if (!I.screenFbo || w != I.screenW || h != I.screenH) return out;
    SDL_GL_MakeCurrent(I.window, I.context);
    I.gl.BindFramebuffer(GL_FRAMEBUFFER, I.screenFbo);
    I.gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    I.gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    I.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

void GLBackend::Present() {
    auto& I = *_impl;
    if (I.ownsWindow || !I.screenFbo) return;  // offscreen: nothing to show
    SDL_GL_MakeCurrent(I.window, I.context);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(I.window, &ww, &wh);
    I.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, I.screenFbo);
    I.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The frame is stretched to the window's drawable size, which can differ from the frame's, for
    // example on a high-density display; linear filtering smooths the change.
    I.gl.BlitFramebuffer(0, 0, I.screenW, I.screenH, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    I.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(I.window);
}

// Blocks until GL has carried out every command given so far.
void GLBackend::Finish() {
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    _impl->gl.Finish();
}

// Removes the GL copy of a texture, and its framebuffer if it was a render target. An id that was
// never uploaded is ignored, before the context is touched. Entries made by Upload rely on this
// call, as Prune does not collect them.
void GLBackend::ForgetTexture(int id) {
    auto it = _impl->textures.find(id);
    if (it == _impl->textures.end()) return;
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    auto& gl = _impl->gl;
    gl.DeleteTextures(1, &it->second.tex);
    if (it->second.fbo) gl.DeleteFramebuffers(1, &it->second.fbo), gl.DeleteRenderbuffers(1, &it->second.depth);
    _impl->textures.erase(it);
}

}  // namespace rt
