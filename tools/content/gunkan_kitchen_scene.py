# Writes the gunkan kitchen (assets/archives/gunkan_scene): its scene Gunkan.json, one nozzle
# configuration per topping with the topping's piece templates, meshes, materials and menu icon,
# the menu cell, the animators and the sounds.
# Run from the repository root: python3 tools/content/gunkan_kitchen_scene.py
import json, math, os, struct, zlib

from kitchen_scene_lib import button_style, obj, on_layer, prim, rect

A = 'assets/archives/gunkan_scene'
KITCHEN_LAYER = 10  # "KitchenMain"
LIGHT = 1.0
# The rice stands on the world's z = 0 plane, where the nozzles pour when the finger points at
# nothing; the kitchen lies above the counter, which stays loaded underneath.
KITCHEN_Y = 100
RICE_R, RICE_H = 0.42, 0.34
NORI_R, NORI_H = 0.46, 0.5

for d in ('meshes', 'materials', 'templates', 'textures', 'animators', 'clips'):
    os.makedirs(f'{A}/{d}', exist_ok=True)


def dump(path, data):
    with open(f'{A}/{path}', 'w') as f:
        json.dump(data, f, indent=1)


def png(path, w, h, pixel):
    rows = b''.join(b'\x00' + bytes(c for x in range(w) for c in pixel(x, h - 1 - y)) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    with open(f'{A}/{path}', 'wb') as f:
        f.write(data)


def rgb(hex_):
    return tuple(int(hex_[i:i + 2], 16) for i in (1, 3, 5))


def mesh_renderer(mesh, mat):
    return [{"type": "MeshFilter", "fields": {"sharedMesh": f"meshes/{mesh}.glb"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [f"materials/{mat}.mat"]}}]


# ---- toppings ---------------------------------------------------------------------------------
# kind: rigid, soft, spring (spring bones), particle. shape: a mesh description; collider: the
# rigid pieces' shape for the physics. Each topping is drawn as what it is.
def sphere(r, seg=14): return {"shape": "sphere", "radius": r, "segments": seg, "rings": max(6, seg // 2)}
def box(x, y, z): return {"shape": "box", "size": [x, y, z]}
def rbox(x, y, z, r): return {"shape": "roundedBox", "size": [x, y, z], "radius": r, "segments": 2}
def capsule(r, h): return {"shape": "capsule", "radius": r, "height": h, "segments": 10, "rings": 3}
def cyl(r, h, seg=14): return {"shape": "cylinder", "radius": r, "height": h, "segments": seg}
def torus(R, r): return {"shape": "torus", "majorRadius": R, "minorRadius": r, "segments": 16, "sides": 8}
def star(r, h, points=5):
    parts = [box(r * 0.9, h, r * 0.34) | {"position": [r * 0.45 * math.cos(2 * math.pi * i / points), 0,
                                                       r * 0.45 * math.sin(2 * math.pi * i / points)],
                                          "rotation": [0, -360 * i / points, 0]} for i in range(points)]
    return {"shape": "compound", "parts": parts}
def compound(*parts): return {"shape": "compound", "parts": list(parts)}
def at(shape, pos, rot=None, scale=None):
    s = dict(shape)
    s["position"] = pos
    if rot: s["rotation"] = rot
    if scale: s["scale"] = scale
    return s


# How far a piece's collider reaches down when it lies on a surface.
def particle_radius(collider):
    f = collider['fields']
    return f['radius'] if 'radius' in f else min(f['size']) / 2


def col_sphere(r): return {"type": "SphereCollider", "fields": {"radius": r}}
def col_box(x, y, z): return {"type": "BoxCollider", "fields": {"size": [x, y, z]}}
def col_capsule(r, h, d=0): return {"type": "CapsuleCollider", "fields": {"radius": r, "height": h, "direction": d}}


T = []
def top(name, kind, looks, collider=None, gloss=0.3, limit=300, interval=0.3, grains=1, spin=True):
    # looks: a list of (mesh description, colour) variants, mixed at random when several.
    T.append(dict(name=name, kind=kind, looks=looks, collider=collider, gloss=gloss, limit=limit,
                  interval=interval, grains=grains, spin=spin))

R = 'rigid'; S = 'soft'; B = 'spring'; P = 'particle'
top('Natto', B, [(capsule(0.035, 0.1), '#8A5A22')], col_capsule(0.035, 0.1), gloss=0.7)
top('Ikura', P, [(sphere(0.04), '#F2541B')], col_sphere(0.04), gloss=0.9, interval=0.12)
top('Wasabi', S, [(rbox(0.2, 0.12, 0.18, 0.05), '#8DB63C')], gloss=0.2, limit=40, interval=0.4)
top('Popcorn', R, [(compound(sphere(0.04), at(sphere(0.033), [0.035, 0.01, 0]), at(sphere(0.03), [-0.02, 0.03, 0.02])), '#FFF4D6')],
    col_sphere(0.05), gloss=0.1)
top('Photo', R, [({"shape": "box", "size": [0.34, 0.02, 0.34]}, '#FFFFFF')], col_box(0.34, 0.02, 0.34), gloss=0.2, limit=12, interval=0.5)
top('Cornmayo', R, [(rbox(0.06, 0.05, 0.045, 0.015), '#F7C72A')], col_box(0.06, 0.05, 0.045), gloss=0.6)
top('Banana', S, [(cyl(0.075, 0.035), '#F6E7A6')], gloss=0.3, limit=60, interval=0.35)
top('Okura', R, [(star(0.07, 0.03), '#4F9A2C')], col_box(0.12, 0.03, 0.12), gloss=0.4)
top('Kimchi', B, [(box(0.14, 0.02, 0.09), '#D8412E'), (box(0.12, 0.02, 0.1), '#E8D9A8')], col_box(0.14, 0.02, 0.09), gloss=0.5)
top('Gummi', B, [(compound(rbox(0.07, 0.08, 0.04, 0.02), at(sphere(0.03), [0, 0.06, 0])), c) for c in ('#E8383D', '#F5C400', '#3FB34F', '#F08A1C')],
    col_box(0.07, 0.12, 0.04), gloss=0.9)
top('Tobikko', P, [(sphere(0.022, 8), '#FF7A1A')], col_sphere(0.022), gloss=0.9, interval=0.08)
top('Negitoro', S, [(rbox(0.16, 0.1, 0.14, 0.05), '#E7828F')], gloss=0.5, limit=40, interval=0.4)
top('Sakuraebi', R, [(torus(0.03, 0.012), '#F08A8A')], col_sphere(0.04), gloss=0.4)
top('Uni', S, [(capsule(0.04, 0.16), '#F2A332')], gloss=0.6, limit=40, interval=0.4)
top('Takoyaki', R, [(sphere(0.07), '#B8682A')], col_sphere(0.07), gloss=0.5, limit=40, interval=0.5)
top('Shirasu', R, [(capsule(0.01, 0.07), '#F4F1E6')], col_capsule(0.01, 0.07, 0), gloss=0.4)
top('Larva', B, [(capsule(0.03, 0.12), '#EFE3C0')], col_capsule(0.03, 0.12, 0), gloss=0.6)
top('Mealworm', B, [(capsule(0.018, 0.12), '#C28A3A')], col_capsule(0.018, 0.12, 0), gloss=0.6)
top('Scorpion', R, [(compound(rbox(0.1, 0.03, 0.05, 0.01), at(capsule(0.01, 0.08), [-0.07, 0.03, 0], [0, 0, 50])), '#3B2A1E')],
    col_box(0.14, 0.05, 0.06), gloss=0.7, limit=40)
top('Spider', R, [(compound(sphere(0.035), *[at(capsule(0.006, 0.09), [0, 0, 0], [90, a, 0]) for a in (20, 60, 120, 160)]), '#1E1E1E')],
    col_sphere(0.05), gloss=0.5, limit=40)
top('Grasshopper', R, [(compound(capsule(0.018, 0.12), at(capsule(0.006, 0.1), [0.02, 0.03, 0.015], [0, 0, 30]),
                                 at(capsule(0.006, 0.1), [0.02, 0.03, -0.015], [0, 0, 30])), '#6A9A2A')],
    col_capsule(0.02, 0.12, 0), gloss=0.5, limit=60)
top('Beef', R, [(rbox(0.09, 0.06, 0.08, 0.02), '#9A3B32')], col_box(0.09, 0.06, 0.08), gloss=0.5, limit=60)
top('Caviar', P, [(sphere(0.02, 8), '#1B1B22')], col_sphere(0.02), gloss=1.0, interval=0.08)
top('Truffle', R, [(sphere(0.05, 10), '#3A2C22')], col_sphere(0.05), gloss=0.1, limit=60)
top('Lobster', R, [(rbox(0.12, 0.06, 0.07, 0.03), '#E8553A')], col_box(0.12, 0.06, 0.07), gloss=0.5, limit=40)
top('Gold', P, [(box(0.05, 0.005, 0.04), '#E8C24A')], col_box(0.05, 0.01, 0.04), gloss=1.0, interval=0.08)
top('Fishcanning', R, [(rbox(0.08, 0.04, 0.06, 0.01), '#C7A27A')], col_box(0.08, 0.04, 0.06), gloss=0.5, limit=60)
top('Shutofu', R, [(box(0.08, 0.08, 0.08), '#6B5B45')], col_box(0.08, 0.08, 0.08), gloss=0.2, limit=60)
top('Coriander', B, [(box(0.1, 0.01, 0.07), '#3E8E35')], col_box(0.1, 0.01, 0.07), gloss=0.4)
top('Cheese', S, [(box(0.1, 0.06, 0.1), '#F5CB4B')], gloss=0.4, limit=40, interval=0.4)
top('Dorian', R, [(sphere(0.08, 10), '#D9C25A')], col_sphere(0.08), gloss=0.2, limit=30, interval=0.5)
top('Mango', S, [(rbox(0.09, 0.09, 0.09, 0.02), '#F59A1C')], gloss=0.7, limit=40, interval=0.4)
top('Coconut', R, [(rbox(0.08, 0.02, 0.06, 0.008), '#F7F4EC')], col_box(0.08, 0.02, 0.06), gloss=0.3)
top('Tapioka', P, [(sphere(0.035), '#2B1E1A')], col_sphere(0.035), gloss=0.9, interval=0.12)
top('Starfruit', R, [(star(0.08, 0.03), '#E6D43A')], col_box(0.14, 0.03, 0.14), gloss=0.5, limit=60)
top('Pineapple', R, [(rbox(0.08, 0.06, 0.06, 0.01), '#F7D24A')], col_box(0.08, 0.06, 0.06), gloss=0.5, limit=60)
top('Doritos', R, [({"shape": "cylinder", "radius": 0.07, "height": 0.015, "segments": 3}, '#E8892A')], col_box(0.1, 0.015, 0.1), gloss=0.3)
top('MnM', R, [(cyl(0.04, 0.025), c) for c in ('#E23B3B', '#3B6FE2', '#3BC55A', '#F2D33B', '#F28A2B', '#6B3B22')],
    col_box(0.08, 0.025, 0.08), gloss=0.9)
top('Nut', R, [(sphere(0.035, 10), '#B07A40')], col_sphere(0.035), gloss=0.5)
top('Sunflower', R, [(capsule(0.015, 0.06), '#3A3A3A')], col_capsule(0.015, 0.06, 0), gloss=0.5)
top('Konpeto', P, [(star(0.025, 0.02), c) for c in ('#FFC0D9', '#FFF2A8', '#C7E7FF', '#FFFFFF')], col_sphere(0.025), gloss=0.8, interval=0.1)
top('Sun', R, [(sphere(0.12), '#FFB21E')], col_sphere(0.12), gloss=0.2, limit=6, interval=0.8)
top('Earth', R, [(sphere(0.1), '#2F7DE0')], col_sphere(0.1), gloss=0.6, limit=6, interval=0.8)
top('Moon', R, [(sphere(0.07), '#CFCFD4')], col_sphere(0.07), gloss=0.1, limit=8, interval=0.8)
top('Jupiter', R, [(sphere(0.12), '#D9A772')], col_sphere(0.12), gloss=0.3, limit=6, interval=0.8)
top('Saturn', R, [(compound(sphere(0.09), at(torus(0.14, 0.012), [0, 0, 0], [20, 0, 0])), '#E3C98F')], col_sphere(0.1), gloss=0.3, limit=6, interval=0.8)


def snake(name):
    out = ''
    for i, ch in enumerate(name):
        if ch.isupper() and i > 0: out += '_'
        out += ch.lower()
    return out


def icon(path, colors, kind):
    # A round plate of the topping's colour, with a few grains drawn on it.
    S = 96
    cs = [rgb(c) for c in colors]
    def pixel(x, y):
        dx, dy = x - S / 2 + 0.5, y - S / 2 + 0.5
        r = math.hypot(dx, dy)
        if r > S / 2 - 1: return (0, 0, 0, 0)
        if r > S / 2 - 6: return (250, 246, 236, 255)
        # grains: a loose grid of round bumps of the topping's colours
        gx, gy = (x // 16), (y // 16)
        cx, cy = gx * 16 + 8 + ((gy % 2) * 4), gy * 16 + 8
        c = cs[(gx + gy) % len(cs)]
        d = math.hypot(x - cx, y - cy)
        if d < (6 if kind != 'soft' else 8):
            k = 1.25 - 0.08 * d
            return tuple(min(255, int(v * k)) for v in c) + (255,)
        return tuple(int(v * 0.62) for v in c) + (255,)
    png(path, S, S, pixel)


def mat(name, color, gloss, texture=None):
    m = {"shader": "Standard", "color": color, "floats": {"_Glossiness": gloss}}
    if texture: m["mainTexture"] = texture
    dump(f'materials/{name}.mat', m)


# The kitchen lies high above the world's origin: what falls off it is what falls below it.
FALL = {"fallOutPositionYThreshold": KITCHEN_Y - 3, "distanceThreshold": KITCHEN_Y + 30}
# A soft piece poured onto one that has settled starts out touching it: most slide down the heap
# and settle when they rest, a few stick where they touch.
SOFT_STICKS = 0.2
configs = []
for t in T:
    sn = snake(t['name'])
    prefabs = []
    for k, (shape, color) in enumerate(t['looks']):
        suffix = '' if len(t['looks']) == 1 else f'_{k}'
        # Names differ by kind: an archive looks its assets up by name without extension.
        mesh, material = f'gunkanmesh_{sn}{suffix}', f'gunkanmat_{sn}{suffix}'
        dump(f'meshes/{mesh}.mesh.json', shape)
        mat(material, color, t['gloss'])
        marker = {"type": "GunkanNeta", "fields": {"netaType": t['name'], "numberOfGrains": t['grains']}}
        comps = []
        children = None
        if t['kind'] == 'soft':
            comps = [{"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": f"meshes/{mesh}.glb", "sharedMaterials": [f"materials/{material}.mat"]}},
                     {"type": "SoftBody", "fields": {"particleSpacing": 0.05, "particleRadius": 0.025, "clusterRadius": 0.1,
                                                     "maxParticles": 24, "deformationResistance": 0.6}},
                     {"type": "ParticleSkinner"},
                     {"type": "MeshCollider", "enabled": False}, {"type": "ParticleColliderLink", "enabled": False},
                     {"type": "GunkanSoftbodyImmobilizer", "fields": {"ProbabilityOfImmobilizedOnParticleCollision": SOFT_STICKS} | FALL}, marker]
        else:
            body = {"type": "Rigidbody", "fields": {"mass": 0.02, "angularDrag": 0.8, "drag": 0.3}}
            link = {"type": "ParticleColliderLink"}
            if t['kind'] == 'spring':
                # The visible part hangs on a bone that wobbles as the piece moves; natto's strings
                # make it stick to its neighbours.
                comps = [body, t['collider'], link,
                         {"type": "SpringBone", "fields": {"rootBone": {"object": "Bone", "component": "Transform"},
                                                           "stiffness": 6, "drag": 0.3, "gravity": [0, -2, 0]}},
                         {"type": "GunkanSpringBoneImmobilizer", "fields": FALL}, marker]
                if t['name'] == 'Natto':
                    comps.insert(3, {"type": "JointOnCollision", "fields": {"jointForceMultiplier": 0.5}})
                    string = obj("String", [0.03, 0.03, 0], comps=mesh_renderer('gunkanmesh_natto_string', 'gunkanmat_natto_string'), rot=[0, 0, 60])
                    children = [obj("Bone", comps=mesh_renderer(mesh, material), children=[string])]
                else:
                    children = [obj("Bone", comps=mesh_renderer(mesh, material))]
            else:
                comps = mesh_renderer(mesh, material) + [body, t['collider'], link]
                prob = 1 if t['kind'] == 'particle' else 0
                comps += [{"type": "GunkanRigidbodyImmobilizer", "fields": {"ProbabilityOfImmobilizedOnParticleCollision": prob} | FALL}, marker]
        tpl = obj(f"Gunkan_{t['name']}{suffix}", comps=comps, children=children, tag="Neta")
        dump(f'templates/gunkan_{sn}{suffix}.json', tpl)
        prefabs.append({"asset": f"templates/gunkan_{sn}{suffix}"})
    icon(f'textures/gunkan_icon_{sn}.png', [c for _, c in t['looks']], t['kind'])
    kind = {'rigid': 'RigidbodyType', 'soft': 'SoftbodyType', 'spring': 'SpringBoneType', 'particle': 'ParticleType'}[t['kind']]
    fields = {"itemType": t['name'], "gunkanNetaModelType": kind, "netaPrefabs": prefabs, "maxInstances": t['limit'],
              "spawnInterval": t['interval'], "seAudioClip": "clips/se_pour.wav" if t['kind'] != 'particle' else "clips/se_pour_loop.wav",
              "iconTexture": f"textures/gunkan_icon_{sn}.png"}
    if t['kind'] == 'particle':
        look = '' if len(t['looks']) == 1 else '_0'
        emitter = obj(f"Emitter_{t['name']}", rot=[90, 0, 0], comps=[
            {"type": "ParticleSystem", "fields": {
                "main": {"duration": 1, "loop": True, "playOnAwake": False, "startLifetime": {"constant": 3},
                         "startSpeed": {"mode": "TwoConstants", "constantMin": 0.4, "constantMax": 0.9},
                         "startSize": {"constant": 1}, "startRotation3D": True,
                         "startRotationX": {"mode": "TwoConstants", "constantMin": 0, "constantMax": 360},
                         "startRotationY": {"mode": "TwoConstants", "constantMin": 0, "constantMax": 360},
                         "gravityModifier": 1, "simulationSpace": "World", "maxParticles": 200},
                "emission": {"enabled": False, "rateOverTime": round(1 / t['interval'], 2)},
                "shape": {"shape": "Cone", "angle": 12, "radius": 0.03},
                # The particles are drawn at size 1 (the mesh as made), so a particle's radius is
                # the piece's own: half of size 1 would hold every grain half a unit above the rice.
                "collision": {"enabled": True, "type": "World", "bounce": 0.15, "dampen": 0.6, "radiusScale": particle_radius(t['collider'])}}},
            {"type": "ParticleSystemRenderer", "fields": {"renderMode": "Mesh", "mesh": f"meshes/gunkanmesh_{sn}{look}.glb",
                                                          "sharedMaterials": [f"materials/gunkanmat_{sn}{look}.mat"]}}])
        dump(f'templates/gunkan_{sn}_emitter.json', emitter)
        fields["netaParticle"] = {"asset": f"templates/gunkan_{sn}_emitter"}
    if not t['spin']:
        fields.update({"randomizeRotationX": False, "randomizeRotationZ": False})
    if t['name'] == 'Photo':
        # The card lands face up, the photo on top.
        fields.update({"randomizeRotationX": False, "randomizeRotationZ": False})
    dump(f'templates/gunkan_config_{sn}.json', {"name": f"GunkanConfig_{t['name']}", "components": [{"type": "GunkanNozzleConfig", "fields": fields}]})
    configs.append({"asset": f"templates/gunkan_config_{sn}", "component": "GunkanNozzleConfig"})

# The photo card shows the photo on its top; natto's sticky string.
mat('gunkanmat_photo', '#FFFFFF', 0.2, 'textures/gunkan_photo_blank.png')
png('textures/gunkan_photo_blank.png', 4, 4, lambda x, y: (250, 248, 240, 255))
dump('meshes/gunkanmesh_natto_string.mesh.json', capsule(0.004, 0.1))
mat('gunkanmat_natto_string', '#EDE3C4', 0.9)
# The camera entry: an icon of a camera.
def camera_icon(x, y):
    dx, dy = x - 47.5, y - 47.5
    r = math.hypot(dx, dy)
    if r > 47: return (0, 0, 0, 0)
    if r > 42: return (250, 246, 236, 255)
    if abs(dx) < 26 and -16 < dy < 16:
        return (250, 250, 250, 255) if math.hypot(dx, dy) < 10 else (60, 60, 70, 255)
    if -12 < dx < 4 and 16 <= dy < 22: return (60, 60, 70, 255)
    return (120, 170, 220, 255)
png('textures/gunkan_icon_camera.png', 96, 96, camera_icon)
dump('templates/gunkan_config_camera.json', {"name": "GunkanConfig_Camera", "components": [{"type": "GunkanNozzleConfig", "fields": {
    "itemType": "Camera", "iconTexture": "textures/gunkan_icon_camera.png"}}]})
# The photo entry and the camera entry come last: a device without a camera drops them.
photo = configs.pop([i for i, c in enumerate(configs) if c["asset"].endswith("_photo")][0])
configs += [photo, {"asset": "templates/gunkan_config_camera", "component": "GunkanNozzleConfig"}]
# The photo card template uses the photo material (a copy of it shows the photo).
tpl = json.load(open(f'{A}/templates/gunkan_photo.json'))
for c in tpl["components"]:
    if c["type"] == "MeshRenderer": c["fields"]["sharedMaterials"] = ["materials/gunkanmat_photo.mat"]
dump('templates/gunkan_photo.json', tpl)

# Masks of the photo: a round topping, an outline ring for its icon.
png('textures/gunkan_photo_mask.png', 64, 64, lambda x, y: (255, 255, 255, 255 if math.hypot(x - 31.5, y - 31.5) < 30 else 0))
png('textures/gunkan_photo_outline.png', 64, 64,
    lambda x, y: (250, 246, 236, 255) if 27 < math.hypot(x - 31.5, y - 31.5) < 31 else (0, 0, 0, 0))

# ---- the rice in its seaweed band ---------------------------------------------------------------
dump('meshes/gunkanmesh_rice.mesh.json', cyl(RICE_R, RICE_H, 28))
mat('gunkanmat_rice', '#F7F4EC', 0.1)
prof = [[NORI_R, 0], [NORI_R, NORI_H], [NORI_R - 0.02, NORI_H], [NORI_R - 0.02, 0.0]]
dump('meshes/gunkanmesh_nori.mesh.json', {"shape": "lathe", "profile": prof, "segments": 32})
mat('gunkanmat_nori', '#1F2B1A', 0.35)

# ---- animators -----------------------------------------------------------------------------------
button_anim = {"parameters": [{"name": "Hidden", "type": "bool", "default": False}, {"name": "HideImmediately", "type": "trigger"}, {"name": "GoCenter", "type": "trigger"}],
 "layers": [{"default": "Shown", "states": [{"name": "Shown", "length": 0.2, "loop": True}, {"name": "Hiding", "length": 0.3}, {"name": "Hidden", "length": 0.2, "loop": True}, {"name": "Showing", "length": 0.3}, {"name": "Center", "length": 0.5, "loop": True}],
 "transitions": [{"from": "*", "to": "Hidden", "conditions": [{"parameter": "HideImmediately", "mode": "if"}]},
  {"from": "Shown", "to": "Hiding", "conditions": [{"parameter": "Hidden", "mode": "if"}]}, {"from": "Hiding", "to": "Hidden", "exitTime": 1},
  {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "Hidden", "mode": "ifNot"}]}, {"from": "Showing", "to": "Shown", "exitTime": 1},
  {"from": "Shown", "to": "Center", "conditions": [{"parameter": "GoCenter", "mode": "if"}]}, {"from": "Hidden", "to": "Center", "conditions": [{"parameter": "GoCenter", "mode": "if"}]}]}]}
dump('animators/gunkan_button.json', button_anim)
dump('animators/gunkan_camera.json', {"parameters": [], "layers": [{"default": "Enter", "states": [{"name": "Enter", "length": 1.0}, {"name": "Stay", "length": 1.0, "loop": True}],
     "transitions": [{"from": "Enter", "to": "Stay", "exitTime": 1}]}]})
dump('animators/gunkan_radio.json', {"parameters": [{"name": "Selected", "type": "bool", "default": False}],
     "layers": [{"default": "Normal", "states": [{"name": "Normal", "length": 0.15, "loop": True}, {"name": "Selected", "length": 0.15, "loop": True}],
     "transitions": [{"from": "Normal", "to": "Selected", "conditions": [{"parameter": "Selected", "mode": "if"}]},
                     {"from": "Selected", "to": "Normal", "conditions": [{"parameter": "Selected", "mode": "ifNot"}]}]}]})

# ---- sounds --------------------------------------------------------------------------------------
dump('clips/se_pour.sound.json', {"wave": "triangle", "volume": 0.25, "notes": [[660, 0.05, 520], [880, 0.04]]})
dump('clips/se_pour_loop.sound.json', {"wave": "noise", "volume": 0.08, "notes": [[400, 0.6]]})
dump('clips/se_button.sound.json', {"wave": "square", "volume": 0.15, "notes": [[1320, 0.05]]})

# ---- the menu cell -------------------------------------------------------------------------------
ICON = 104
slots = []
# The cell's row lays its icons out; a row short of one icon spreads the two left to the outer
# places (the menu widens the spacing when the third slot is empty), one alone sits in the middle.
for k in range(3):
    slots.append(obj(f"Item{k}", comps=[rect([0.5, 0.5], [0, 0], [ICON, ICON]), {"type": "Image"}, {"type": "Button"},
        {"type": "Animator", "fields": {"controller": "animators/gunkan_radio.json"}},
        {"type": "StatePoses", "fields": {"poses": [{"state": "Selected", "fromScale": 1.0, "toScale": 1.22},
                                                    {"state": "Normal", "fromScale": 1.22, "toScale": 1.0}]}},
        {"type": "RadioCellItem", "fields": {"sort": k, "sort2": k, "iconImage": {"object": f"Item{k}", "component": "Image"}}}]))
dump('templates/gunkan_menu_cell.json', obj("GunkanMenuCell", comps=[rect([0.5, 0.5], [0, 0], [3 * ICON + 24, ICON + 16]),
     {"type": "TableViewCell"}, {"type": "HorizontalLayoutGroup", "fields": {"spacing": 12, "childAlignment": "MiddleCenter",
     "childControlWidth": False, "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}}],
     children=slots))


def button(name, anchor, pos, size, label, color, away):
    poses = [{"state": "Hiding", "to": away}, {"state": "Hidden", "from": away, "to": away}, {"state": "Showing", "from": away}]
    return obj(name, comps=[rect(anchor, pos, size), {"type": "Image", "fields": {"color": color}}, {"type": "Button"}, button_style(name),
        {"type": "Animator", "fields": {"controller": "animators/gunkan_button.json"}}, {"type": "UIAppearanceController", "fields": {"delayToShow": 0.5}},
        {"type": "StatePoses", "fields": {"poses": poses}}],
        children=[obj("Label", comps=[rect([0.5, 0.5], [0, 0], size), {"type": "Text", "fields": {"text": label, "fontSize": 26, "alignment": "MiddleCenter", "color": "#FFFFFF"}}])])


# ---- the tank carousel (the second way to pour; the scene starts with the finger's nozzles) -----
# The row hangs above the cup on the z = 0 plane; the drum that scrolls it turns out of sight.
TANK_SPAN = 0.3
dump('templates/gunkan_tank.json', obj("GunkanTank", comps=[prim("Cylinder", [0.17, 0.2, 0.17], "#D9E4EA", 0.6),
     {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}}, {"type": "GunkanNetaTank"}]))
dump('templates/gunkan_tank_nozzle.json', obj("GunkanTankNozzle", [0, -0.15, 0], comps=[prim("Cylinder", [0.05, 0.08, 0.05], "#7A8A94", 0.7),
     {"type": "SphereCollider", "fields": {"radius": 0.05}}, {"type": "GunkanNetaSpawner"}, {"type": "GunkanNozzle"}]))
carousel = obj("Carousel", active=False, comps=[{"type": "GunkanNozzleInstantiator", "fields": {
    "configs": configs[:-1], "nozzleRotationer": "Kitchen/Carousel/Drum", "netaTankPrefab": {"asset": "templates/gunkan_tank"},
    "nozzlePrefab": {"asset": "templates/gunkan_tank_nozzle"}, "tankSpanX": TANK_SPAN, "targetCamera": "Kitchen/Main Camera",
    "solver": "Kitchen", "netaObjectRoot": {"object": "Kitchen/NetaObjectRoot", "component": "Transform"}}}], children=[
  obj("Tanks", [-3 * TANK_SPAN, 1.3, 0]),
  obj("Drum", [0, -3, 0], comps=[{"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False, "angularDrag": 2, "constraints": 14 | 16 | 64}},
      {"type": "SphereCollider", "fields": {"radius": 0.3}},
      {"type": "NozzleRotationer", "fields": {"nozzleContainer": {"object": "Kitchen/Carousel/Tanks", "component": "Transform"},
                                              "nozzleInstantiator": "Kitchen/Carousel"}}])])

# ---- the scene -----------------------------------------------------------------------------------
kitchen = [
 obj("Main Camera", [0, 2.5, -2.7], [{"type": "Camera", "fields": {"fieldOfView": 40, "depth": 10, "clearFlags": "SolidColor", "backgroundColor": "#F6E7CF"}},
     {"type": "Animator", "fields": {"controller": "animators/gunkan_camera.json"}}], tag="MainCamera", rot=[40, 0, 0]),
 obj("Light", [0, 5, -2], [{"type": "Light", "fields": {"type": "Directional", "intensity": LIGHT, "cullingMask": 1 << KITCHEN_LAYER}}], rot=[50, 30, 0]),
 obj("Counter", [0, -0.35, 0], [prim("Box", [14, 0.4, 6], "#B07C4E"), {"type": "BoxCollider", "fields": {"size": [14, 0.4, 6]}}, {"type": "ParticleColliderLink"}], children=[
   obj("Grain", [0, 0.201, 0.8], [prim("Box", [13.9, 0.005, 0.06], "#9A6A40")]),
   obj("Grain", [0, 0.201, -1.1], [prim("Box", [13.9, 0.005, 0.06], "#9A6A40")])]),
 obj("Turntable", [0, -0.05, 0], [prim("Cylinder", [2.6, 0.1, 2.6], "#C9D3DA", 0.5), {"type": "BoxCollider", "fields": {"size": [2.2, 0.1, 2.2]}},
     {"type": "ParticleColliderLink"}, {"type": "AudioSource", "fields": {"playOnAwake": False, "loop": True}},
     {"type": "AutoRotation", "fields": {"accel": 30, "dampingRate": 1.5, "targetObject": "Kitchen/Turntable", "audioSource": "Kitchen/Turntable"}},
     {"type": "ManualRotation", "fields": {"autoRotation": "Kitchen/Turntable", "targetCamera": "Kitchen/Main Camera"}}], tag="Plate", children=[
   obj("Syari", [0, 0.05 + RICE_H / 2, 0], mesh_renderer('gunkanmesh_rice', 'gunkanmat_rice') + [
       {"type": "BoxCollider", "fields": {"size": [RICE_R * 1.7, RICE_H, RICE_R * 1.7]}}, {"type": "ParticleColliderLink"}], tag="Syari", children=[
     obj("Nori", [0, -RICE_H / 2, 0], mesh_renderer('gunkanmesh_nori', 'gunkanmat_nori') + [
         {"type": "MeshColliderSource", "fields": {"mesh": "meshes/gunkanmesh_nori.glb"}}, {"type": "MeshCollider", "fields": {"convex": False}},
         {"type": "ParticleColliderLink"}, {"type": "ExcludeCombinedToMesh"}])])]),
 obj("NetaObjectRoot"),
 obj("Nozzles", comps=[{"type": "GunkanNozzleController", "fields": {"configs": configs, "targetCamera": "Kitchen/Main Camera", "netaObjectRoot": {"object": "Kitchen/NetaObjectRoot", "component": "Transform"}}}]),
 carousel,
]
# The menu fits a 4:3 screen too (960 canvas units wide at the reference height).
MENU_Y = 92
scene = {"name": "Gunkan", "children": [
 # The kitchen is the soft-body solver: a soft body joins the first solver above it.
 on_layer(obj("Kitchen", [0, KITCHEN_Y, 0], [{"type": "ParticleSolver"}, {"type": "GunkanNetaCollision"}], children=kitchen), KITCHEN_LAYER),
 obj("OperationGuide", comps=[{"type": "OperationGuide"}]),
 obj("Canvas", [0, 0, 0], [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScalerEx", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}}], children=[
   button("DoneButton", [1, 0], [-110, 200], [170, 80], "Done", "#3C9A5FDD", [260, 0]),
   button("BackButton", [0, 1], [70, -50], [110, 60], "Back", "#00000088", [0, 160]),
   obj("PhotoNetaButton", comps=[rect([1, 1], [-80, -80], [110, 110]), {"type": "Image"}, {"type": "Button"}]),
   obj("NetaMenu", comps=[rect([0.5, 0], [0, MENU_Y], [1280, 150]), {"type": "Image", "fields": {"color": "#00000000"}},
       {"type": "Animator", "fields": {"controller": "animators/gunkan_button.json"}}, {"type": "UIAppearanceController", "fields": {"delayToShow": 0.6}},
       {"type": "StatePoses", "fields": {"poses": [{"state": "Hiding", "to": [0, -260]}, {"state": "Hidden", "from": [0, -260], "to": [0, -260]}, {"state": "Showing", "from": [0, -260]}]}}], children=[
     # The looping row lays cells past the table's ends: they are cut there, clear of the arrows.
     obj("Table", comps=[rect([0.5, 0.5], [0, 0], [800, 130]), {"type": "Image", "fields": {"color": "#FFFFFF55"}}, {"type": "RectMask2D"},
         {"type": "LoopTableView", "fields": {"cellWidth": 3 * ICON + 60, "contentHolder": {"object": "Canvas/NetaMenu/Table/Content", "component": "RectTransform"}}}], children=[
       obj("Content", comps=[rect([0.5, 0.5], [0, 0], [0, 130])])]),
     obj("Next", comps=[rect([0.5, 0.5], [440, 0], [70, 90]), {"type": "Image", "fields": {"color": "#3C7FB8DD"}}, {"type": "Button"}, button_style("Arrow")],
         children=[obj("Label", comps=[rect([0.5, 0.5], [0, 0], [70, 90]), {"type": "Text", "fields": {"text": ">", "fontSize": 40, "alignment": "MiddleCenter", "color": "#FFFFFF"}}])]),
     obj("Prev", comps=[rect([0.5, 0.5], [-440, 0], [70, 90]), {"type": "Image", "fields": {"color": "#3C7FB8DD"}}, {"type": "Button"}, button_style("Arrow")],
         children=[obj("Label", comps=[rect([0.5, 0.5], [0, 0], [70, 90]), {"type": "Text", "fields": {"text": "<", "fontSize": 40, "alignment": "MiddleCenter", "color": "#FFFFFF"}}])])])]),
 obj("NetaMenuController", comps=[{"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "clips/se_button.wav"}},
     {"type": "GunkanNetaTableViewController", "fields": {
       "cellPrefab": {"asset": "templates/gunkan_menu_cell"}, "tableView": "Canvas/NetaMenu/Table", "nextButton": "Canvas/NetaMenu/Next",
       "prevButton": "Canvas/NetaMenu/Prev", "uiButtonSE": "NetaMenuController", "nozzleController": "Kitchen/Nozzles",
       "tableViewAppearanceController": "Canvas/NetaMenu", "gunkanUIHandler": "GunkanUIHandler"}}]),
 obj("GunkanUIHandler", comps=[
   {"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "clips/se_button.wav"}},
   {"type": "GunkanUIHandler", "fields": {
     "uiButtonSE": "GunkanUIHandler", "cameraButton": "Canvas/PhotoNetaButton",
     "syari": {"object": "Kitchen/Turntable/Syari", "component": "Transform"},
     "tuentable": {"object": "Kitchen/Turntable", "component": "Transform"},
     "platePrefab": {"asset": "templates/gunkan_plate"},
     "netaObjectRoot": {"object": "Kitchen/NetaObjectRoot", "component": "Transform"},
     "doneButtonAppearanceController": "Canvas/DoneButton",
     "checkButtonDelayConfig": {"asset": "templates/gunkan_check_button_delay_config", "component": "CheckButtonDelayConfig"},
     "photoNetaButton": "Canvas/PhotoNetaButton",
     "photoNetaIconMask": "textures/gunkan_photo_mask.png", "photoNetaIconOutline": "textures/gunkan_photo_outline.png",
     "autoRotation": "Kitchen/Turntable", "_cameraAnimator": "Kitchen/Main Camera", "operationGuide": "OperationGuide",
     "doneButton": "Canvas/DoneButton", "backButton": "Canvas/BackButton", "solver": "Kitchen",
     "netaTableViewController": "NetaMenuController", "nozzleController": "Kitchen/Nozzles"}}]),
]}
dump('Gunkan.json', scene)
dump('templates/gunkan_check_button_delay_config.json', {"name": "CheckButtonDelayConfig", "components": [{"type": "CheckButtonDelayConfig"}]})
plate = json.load(open(f'{A}/templates/kitchen_plate.json'))
plate["name"] = "GunkanPlate"
dump('templates/gunkan_plate.json', plate)
print(len(T), 'toppings')
