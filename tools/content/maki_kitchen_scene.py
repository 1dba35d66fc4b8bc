# Writes the maki kitchen (assets/archives/maki_scene): the scene Maki.json, one filling per
# maki topping (config, template, mesh), the roll bodies of the three sizes, the bamboo mat's
# animator with its clip events, the palette texture, materials and sounds.
# Run from the repository root: python3 tools/content/maki_kitchen_scene.py
import json, math, os
from kitchen_scene_lib import prim, obj, on_layer, rect, button, button_style
A='assets/archives/maki_scene'
for d in ('templates','meshes','materials','textures','animators','clips'): os.makedirs(A+'/'+d,exist_ok=True)
KITCHEN_LAYER=10  # "KitchenMain": the kitchen's light shines on its layer only
LIGHT=0.95
# Beside the counter, which stays loaded underneath: along x, which no rule of the kitchen reads
# in world space (heights and depths are the kitchen's own).
KITCHEN_X=200
CELLS=8  # the palette: 8 x 8 cells of one colour each
def cell(i): return [(i%CELLS)/CELLS,(i//CELLS)/CELLS]
def texel(i):
    u,v=cell(i); return [u+0.5/CELLS,v+0.5/CELLS,0,0]
def cap(i):
    u,v=cell(i); return {"type":"CutFaceUvMapper","fields":{"targetStart":[u+0.2/CELLS,v+0.2/CELLS],"targetSize":[0.6/CELLS,0.6/CELLS]}}
RICE,NORI=0,1
# type: (id, colour, shape, size): box [x, y, z], or cylinder (radius, length) along x.
FILLINGS=[
 ("Salmon",3001,"#F2885A","box",[1.6,0.34,0.34]),("Avocado",3002,"#9CC05A","box",[1.4,0.26,0.44]),
 ("RedPepper",3003,"#D8322A","box",[1.3,0.14,0.3]),("KaniKama",3004,"#E4543A","cyl",[0.17,2.0]),
 ("Okura",3005,"#4F8F2F","cyl",[0.12,1.3]),("Cucumber",3006,"#4E9E3E","box",[1.8,0.24,0.24]),
 ("Sausage",3007,"#A0522D","cyl",[0.2,1.5]),("Tuna",3008,"#B8323C","box",[1.6,0.34,0.34]),
 ("Egg",3009,"#F2CE3C","box",[1.8,0.38,0.38]),("FriedPrawn",3010,"#D9A24A","cyl",[0.21,2.2]),
 ("Eel",3011,"#6B3E1F","box",[1.8,0.2,0.44]),("Photo",3012,"#FFFFFF","box",[1.2,0.08,0.8]),
 ("Churros",3201,"#C68A3C","cyl",[0.15,2.0]),("Chocolate",3202,"#5A3220","box",[1.0,0.2,0.4]),
 ("Gummi",3203,"#E04F9A","box",[0.5,0.3,0.3]),("Strawberry",3204,"#E8343F","box",[0.5,0.45,0.45]),
 ("Kimchi",3205,"#D9442B","box",[1.0,0.2,0.3]),("Pencil",3401,"#F3C623","cyl",[0.1,3.0]),
 ("Sanma",3402,"#8A9AA8","box",[3.2,0.24,0.3]),("Pocky",3403,"#8B5A2B","cyl",[0.06,2.6]),
 ("StickCandy",3404,"#F06FA8","cyl",[0.12,2.4]),
]
# Body radius per roll size; the mat winds a little wider round it.
SIZES=[("s",0.55),("m",0.82),("l",1.1)]
MAT_WIDTH=7.0; MAT_GAP=0.07
def roll_centre_z(r):
    return -MAT_WIDTH/2+min(2*math.pi*(r+MAT_GAP),MAT_WIDTH-0.5)

palette={"size":[64,64],"fill":"#FFFFFF","rects":[{"rect":cell(RICE)+[1/CELLS,1/CELLS],"color":"#F8F6EE"},{"rect":cell(NORI)+[1/CELLS,1/CELLS],"color":"#1E2B1C"}]}
for i,f in enumerate(FILLINGS): palette["rects"].append({"rect":cell(i+2)+[1/CELLS,1/CELLS],"color":f[2]})
json.dump(palette,open(A+'/textures/maki_palette_tex.texture.json','w'))
json.dump({"shader":"Standard","color":"#FFFFFF","floats":{"_Glossiness":0.3},"mainTexture":"textures/maki_palette_tex.png"},open(A+'/materials/maki_palette.mat','w'))
json.dump({"shader":"Standard","color":"#CDB47C","floats":{"_Glossiness":0.25}},open(A+'/materials/makisu_bamboo.mat','w'))
def along_x(shape,size,uv):
    if shape=="box": return {"shape":"box","size":size,"uvRect":uv}
    r,l=size
    return {"shape":"compound","parts":[{"shape":"cylinder","radius":r,"height":l,"segments":14,"rotation":[0,0,90],"uvRect":uv}]}
def name_of(n): return ''.join('_'+c.lower() if c.isupper() and k else c.lower() for k,c in enumerate(n))

configs=[]
for i,(n,tid,col,shape,size) in enumerate(FILLINGS):
    key=name_of(n)
    json.dump(along_x(shape,size,texel(i+2)),open(A+f'/meshes/makineta_mesh_{key}.mesh.json','w'))
    # The collider is the piece's core: packed into the roll a piece's corners may reach past
    # the rice, and the knife's rays must meet the roll there, not the piece.
    full=size if shape=="box" else [size[1],2*size[0],2*size[0]]
    half=[round(v*0.6,4) for v in full]
    json.dump({"name":"MakiNeta_"+n,"tag":"Neta","layer":KITCHEN_LAYER,"components":[
        {"type":"Rigidbody","fields":{"mass":0.2,"angularDrag":2,"drag":0.5}},
        {"type":"MeshFilter","fields":{"sharedMesh":f"meshes/makineta_mesh_{key}.glb"}},
        {"type":"MeshRenderer","fields":{"sharedMaterials":["materials/maki_palette.mat"]}},
        {"type":"BoxCollider","fields":{"size":half}},
        {"type":"MeshSplitter"},cap(i+2),
        {"type":"MakiNeta","fields":{"netaType":n}}]},open(A+f'/templates/makineta_{key}.json','w'))
    json.dump({"name":"MakiNetaConfig_"+n,"components":[{"type":"MakiNetaConfig","fields":{"itemType":n,"netaPrefab":{"asset":f"templates/makineta_{key}"},"iconColor":col}}]},
              open(A+f'/templates/maki_neta_config_{key}.json','w'))
    configs.append({"asset":f"templates/maki_neta_config_{key}","component":"MakiNetaConfig"})
# The camera item closes the menu's list (it opens the camera; it drops nothing).
json.dump({"name":"MakiNetaConfig_Camera","components":[{"type":"MakiNetaConfig","fields":{"itemType":"Camera","iconColor":"#607080"}}]},open(A+'/templates/maki_neta_config_camera.json','w'))
configs.append({"asset":"templates/maki_neta_config_camera","component":"MakiNetaConfig"})

# The roll body has a texture of its own so that each slice can be painted: the sheet around it
# is unrolled over the lower half, the cut faces take the upper half (rice).
SHEET_RECT=[0,0,1,0.5]; FACE_START=[0.04,0.54]; FACE_SIZE=[0.92,0.42]
RICE_COL="#F8F6EE"
def roll_texture(sheet,stripe,period):
    return {"size":[128,128],"fill":RICE_COL,"rects":[
        {"rect":SHEET_RECT,"color":sheet,"stripes":{"color":stripe,"period":period,"width":period*0.35,"slant":0}},
        {"rect":[0,0.5,1,0.5],"color":RICE_COL,"stripes":{"color":"#ECE8DC","period":0.06,"width":0.015,"slant":0.6}}]}
json.dump(roll_texture("#1E2B1C","#263823",0.08),open(A+'/textures/maki_roll_tex.texture.json','w'))
json.dump({"shader":"Standard","color":"#FFFFFF","floats":{"_Glossiness":0.25},"mainTexture":"textures/maki_roll_tex.png"},open(A+'/materials/maki_roll.mat','w'))
ROLL_LENGTH=8.0
def roll_body(r):
    # The sheet round the outside; the ends of the roll show rice, as a cut face would.
    body=along_x("cyl",[r,ROLL_LENGTH],SHEET_RECT)
    for side in (-1,1):
        body["parts"].append({"shape":"cylinder","radius":round(r*0.95,4),"height":0.01,"segments":14,"rotation":[0,0,90],
                              "position":[side*(ROLL_LENGTH/2+0.004),0,0],"uvRect":FACE_START+FACE_SIZE})
    return body
for s,r in SIZES:
    json.dump(roll_body(r),open(A+f'/meshes/makibase_mesh_{s}.mesh.json','w'))
    json.dump({"name":"MakiBase","tag":"Syari","layer":KITCHEN_LAYER,"transform":{"position":[0,0,roll_centre_z(r)]},"components":[
        {"type":"Rigidbody","fields":{"mass":2,"drag":2,"angularDrag":6,"isKinematic":True,"constraints":112}},
        {"type":"MeshFilter","fields":{"sharedMesh":f"meshes/makibase_mesh_{s}.glb"}},
        {"type":"MeshRenderer","fields":{"sharedMaterials":["materials/maki_roll.mat"]}},
        {"type":"MeshColliderSource"},{"type":"MeshCollider","fields":{"convex":True}},
        # Switched on once a kept slice rests on the turntable.
        {"type":"DynamicCanvas","enabled":False,"fields":{"paintSet":[{}]}},
        {"type":"MeshSplitter"},{"type":"CutFaceUvMapper","fields":{"targetStart":FACE_START,"targetSize":FACE_SIZE}}]},open(A+f'/templates/maki_base_{s}.json','w'))
json.dump({"shape":"compound","parts":[{"shape":"cylinder","radius":0.22,"height":0.02,"segments":20,"uvRect":texel(RICE)}]},open(A+'/meshes/maki_hole_cap.mesh.json','w'))
json.dump({"name":"SyariCenterHoleCap","layer":KITCHEN_LAYER,"components":[{"type":"MeshFilter","fields":{"sharedMesh":"meshes/maki_hole_cap.glb"}},
    {"type":"MeshRenderer","fields":{"sharedMaterials":["materials/maki_palette.mat"]}}]},open(A+'/templates/syari_center_hole_cap.json','w'))
plate=json.load(open('assets/archives/gunkan_scene/templates/kitchen_plate.json')); plate["name"]="MakiPlate"
json.dump(plate,open(A+'/templates/maki_plate.json','w'),indent=1)
json.dump({"name":"CheckButtonDelayConfig","components":[{"type":"CheckButtonDelayConfig"}]},open(A+'/templates/check_button_delay_config.json','w'))

# The mat: the closing clip plays forward (the mat winds up), holds, then plays backward (it
# opens); the events of the clip are the same both ways and their handler tells the way apart.
ROLL=1.8; HOLD=0.4
def roll_states(s,big):
    ev=[{"time":0,"function":"OnAnimationStart","object":f"templates/maki_base_{s}"},
        {"time":ROLL*0.96,"function":"OnMakisuHeightGetMax"},{"time":ROLL,"function":"OnAnimationEnd"},
        {"time":ROLL*0.9,"function":"OnMakisuWillOpened"}]
    return [{"name":"RollUp"+big,"length":ROLL,"events":ev},{"name":"Closed"+big,"length":HOLD},
            {"name":"RollOut"+big,"length":ROLL,"speed":-1,"events":ev}]
states=[{"name":"Default","length":1,"loop":True},{"name":"Done","length":1,"loop":True}]
trans=[]
for s,_ in SIZES:
    B=s.upper(); states+=roll_states(s,B)
    trans+=[{"from":"Default","to":"RollUp"+B,"conditions":[{"parameter":"RollUp"+B,"mode":"if"}]},
            {"from":"RollUp"+B,"to":"Closed"+B,"exitTime":1},{"from":"Closed"+B,"to":"RollOut"+B,"exitTime":1},
            {"from":"RollOut"+B,"to":"Done","exitTime":1}]
json.dump({"parameters":[{"name":"RollUp"+s.upper(),"type":"trigger"} for s,_ in SIZES],
           "layers":[{"name":"Base Layer","default":"Default","states":states,"transitions":trans}]},open(A+'/animators/makisu.json','w'),indent=1)
json.dump({"parameters":[{"name":"Hidden","type":"bool","default":False},{"name":"HideImmediately","type":"trigger"},{"name":"GoCenter","type":"trigger"}],
 "layers":[{"default":"Shown","states":[{"name":"Shown","length":0.2,"loop":True},{"name":"Hiding","length":0.3},{"name":"Hidden","length":0.2,"loop":True},{"name":"Showing","length":0.3},{"name":"Center","length":0.5,"loop":True}],
 "transitions":[{"from":"*","to":"Hidden","conditions":[{"parameter":"HideImmediately","mode":"if"}]},
  {"from":"Shown","to":"Hiding","conditions":[{"parameter":"Hidden","mode":"if"}]},{"from":"Hiding","to":"Hidden","exitTime":1},
  {"from":"Hidden","to":"Showing","conditions":[{"parameter":"Hidden","mode":"ifNot"}]},{"from":"Showing","to":"Shown","exitTime":1},
  {"from":"Shown","to":"Center","conditions":[{"parameter":"GoCenter","mode":"if"}]},{"from":"Hidden","to":"Center","conditions":[{"parameter":"GoCenter","mode":"if"}]}]}]},
 open(A+'/animators/maki_button.json','w'),indent=1)
for name,sound in {"se_button":{"wave":"square","volume":0.15,"notes":[[1320,0.05]]},
                   "se_drop":{"wave":"sine","volume":0.25,"notes":[[520,0.04],[390,0.05]]},
                   "se_makisu":{"wave":"noise","volume":0.12,"notes":[[300,0.9]]},
                   "se_cut":{"wave":"noise","volume":0.2,"notes":[[900,0.08]]}}.items():
    json.dump(sound,open(A+f'/clips/{name}.sound.json','w'))

def box(size,center=None):
    f={"size":size}
    if center: f["center"]=center
    return {"type":"BoxCollider","fields":f}
def camera(name,pos,look_rot,depth,fov=40,extra=None,active=None):
    c=[{"type":"Camera","fields":{"fieldOfView":fov,"depth":depth,"clearFlags":"SolidColor","backgroundColor":"#F1E2C4","cullingMask":1<<KITCHEN_LAYER}}]
    return obj(name,pos,c+(extra or []),rot=look_rot,active=active)


# ---- decoration: sauces painted on, grains scattered, small objects placed, other sheets ----------
# A round dab (white: the sauce's colour tints it), drawn as stacked bands.
dab={"size":[32,32],"fill":"#FFFFFF00","rects":[]}
for k in range(8):
    y=(k+0.5)/8-0.5; w=2*math.sqrt(max(0.0,0.25-y*y))
    dab["rects"].append({"rect":[round(0.5-w/2,4),round(k/8,4),round(w,4),0.125],"color":"#FFFFFF"})
json.dump(dab,open(A+'/textures/maki_sauce_dab.texture.json','w'))
def deco_config(key,itype,model,fields):
    f={"itemType":itype,"makiDecoModelType":model}; f.update(fields)
    json.dump({"name":"MakiDecoConfig_"+itype,"components":[{"type":"MakiDecoConfig","fields":f}]},open(A+f'/templates/maki_deco_config_{key}.json','w'))
    return {"asset":f"templates/maki_deco_config_{key}","component":"MakiDecoConfig"}
def sauce(key,itype,colour):
    return deco_config(key,itype,"Paint",{"brushTexture":"textures/maki_sauce_dab.png","useColor":True,"brushColor":colour})
def grain_mesh(key,mesh,colour,gloss=0.5):
    json.dump(mesh,open(A+f'/meshes/makidecomesh_{key}.mesh.json','w'))
    json.dump({"shader":"Standard","color":colour,"floats":{"_Glossiness":gloss}},open(A+f'/materials/makidecomat_{key}.mat','w'))
def decoration(key,itype,collider=None):
    comps=[{"type":"MeshFilter","fields":{"sharedMesh":f"meshes/makidecomesh_{key}.glb"}},
           {"type":"MeshRenderer","fields":{"sharedMaterials":[f"materials/makidecomat_{key}.mat"]}},
           {"type":"MakiDeco","fields":{"decoType":itype}}]
    if collider: comps.insert(2,box(collider))
    json.dump({"name":"MakiDeco_"+itype,"tag":"Deco","layer":KITCHEN_LAYER,"components":comps},open(A+f'/templates/makideco_{key}.json','w'))
    return {"asset":f"templates/makideco_{key}"}
def grains(key,itype,mesh,colour,rate=90):
    grain_mesh(key,mesh,colour)
    prefab=decoration(key,itype)
    # The spray sits a little above the finger's point and sprays down onto the slices.
    spray={"name":"Spray","layer":KITCHEN_LAYER,"transform":{"position":[0,0.7,0],"rotation":[90,0,0]},"components":[
        {"type":"ParticleSystem","fields":{
            "main":{"duration":1,"loop":True,"playOnAwake":False,"startLifetime":{"constant":1.6},
                    "startSpeed":{"mode":"TwoConstants","constantMin":0.3,"constantMax":0.8},"startSize":{"constant":1},
                    "startRotation3D":True,"startRotationY":{"mode":"TwoConstants","constantMin":0,"constantMax":360},
                    "gravityModifier":1,"simulationSpace":"World","maxParticles":400},
            "emission":{"enabled":False,"rateOverTime":rate},
            "shape":{"shape":"Cone","angle":18,"radius":0.15},
            "collision":{"enabled":True,"type":"World","bounce":0.05,"dampen":0.9,"radiusScale":0.5,"collidesWith":1<<KITCHEN_LAYER}}},
        {"type":"ParticleSystemRenderer","fields":{"renderMode":"Mesh","mesh":f"meshes/makidecomesh_{key}.glb","sharedMaterials":[f"materials/makidecomat_{key}.mat"]}}]}
    emitter={"name":"MakiDecoEmitter_"+itype,"layer":KITCHEN_LAYER,"children":[spray]}
    json.dump(emitter,open(A+f'/templates/makideco_{key}_emitter.json','w'))
    return deco_config(key,itype,"Particle",{"decoPrefabs":[prefab],"decoParticle":{"asset":f"templates/makideco_{key}_emitter"},
                                              "spawnInterval":0.1,"seAudioClip":"clips/se_sprinkle.wav"})
def objects(key,itype,mesh,colour,size,extra=None):
    grain_mesh(key,mesh,colour,0.4)
    f={"decoPrefabs":[decoration(key,itype,size)],"spawnInterval":0.3,"minSpawnDistance":0.2,"seAudioClip":"clips/se_place.wav"}
    f.update(extra or {})
    return deco_config(key,itype,"Mesh",f)
SHEETS=[("tobikko","TobikkoRollSheet","#F07A22","#FFB060"),("avocado","AvocadoRollSheet","#8DB84A","#B8D878"),
        ("salmon","SalmonRollSheet","#F2885A","#FFD0B0"),("whipped_cream","WhippedCreamRollSheet","#FBF8F0","#E8E0D0")]
sheet_configs=[]
for key,itype,col,stripe in SHEETS:
    tex=[]
    for (sz,r) in SIZES:
        # The same stripe width on every roll: more stripes round a thicker one.
        json.dump(roll_texture(col,stripe,round(0.06*0.82/r,4)),open(A+f'/textures/maki_sheet_{key}_{sz}.texture.json','w'))
        tex.append(f"textures/maki_sheet_{key}_{sz}.png")
    sheet_configs.append(deco_config("sheet_"+key,itype,"RollSheet",{"rollTextures":tex}))
deco_configs=[deco_config("none","None","Paint",{}),
    sauce("ketchup","Ketchup","#D8281E"),sauce("soy_sauce","SoySauce","#4A2A18"),sauce("aurora_sauce","AuroraSauce","#F39A68"),
    sauce("choco_sauce","ChocoSauce","#4A2818"),sauce("kiwi_sauce","KiwiSauce","#8AC83A"),sauce("tabasco","Tabasco","#C8201A"),
    grains("sesame","Sesame",{"shape":"box","size":[0.06,0.025,0.04]},"#F4E8C8"),
    grains("tobikko","Tobikko",{"shape":"sphere","radius":0.03,"segments":8,"rings":5},"#F8862A"),
    grains("ikura","Ikura",{"shape":"sphere","radius":0.055,"segments":10,"rings":6},"#F2541E",45),
    grains("choco_spray","ChocoSpray",{"shape":"box","size":[0.08,0.02,0.025]},"#5A3020"),
    grains("nori","Nori",{"shape":"box","size":[0.09,0.01,0.07]},"#1E3325"),
    objects("blueberry","Blueberry",{"shape":"sphere","radius":0.1,"segments":12,"rings":8},"#3A3A8A",[0.2,0.2,0.2]),
    objects("whipped_cream","WhippedCream",{"shape":"compound","parts":[
        {"shape":"torus","majorRadius":0.12,"minorRadius":0.05,"segments":18,"sides":8,"position":[0,0.04,0]},
        {"shape":"torus","majorRadius":0.08,"minorRadius":0.045,"segments":16,"sides":8,"position":[0,0.1,0]},
        {"shape":"sphere","radius":0.05,"segments":10,"rings":6,"position":[0,0.16,0]}]},"#FFFFFF",[0.3,0.22,0.3]),
]
# Three to a cell: a menu whose last cell is full shows no blank slots.
assert (len(deco_configs)+len(sheet_configs))%3==0
for name,sound in {"se_sprinkle":{"wave":"noise","volume":0.08,"notes":[[2400,0.35]]},
                   "se_place":{"wave":"sine","volume":0.2,"notes":[[880,0.04],[1100,0.04]]},
                   "se_sheet":{"wave":"noise","volume":0.12,"notes":[[500,0.3]]}}.items():
    json.dump(sound,open(A+f'/clips/{name}.sound.json','w'))

# A menu cell: three icons on round plates; the selected one's plate lights up.
ITEM=80; CELL_W=3*ITEM+36
SHOWN=3  # cells on show
def menu_item(k):
    return obj(f"Item{k}",comps=[rect([0.5,0.5],[(k-1)*(ITEM+12),0],[ITEM,ITEM]),{"type":"Image","fields":{"color":"#FFF7E6"}},{"type":"Button"},
        {"type":"RadioCellItem","fields":{"sort":k,"sort2":k,"iconImage":f"Item{k}/Icon","bgImage":f"Item{k}"}}],
        children=[obj("Icon",comps=[rect([0.5,0.5],[0,0],[ITEM-26,ITEM-26]),{"type":"Image","fields":{"color":"#FFFFFF"}}])])
json.dump(obj("MakiNetaCell",comps=[rect([0.5,0.5],[0,0],[CELL_W,ITEM+12]),{"type":"TableViewCell"}],children=[menu_item(k) for k in range(3)]),
          open(A+'/templates/maki_neta_cell.json','w'),indent=1)

kitchen=[
 camera("Main Camera",[0,6.2,-4.6],[52,0,0],10,34,[{"type":"CameraProjectionChange","fields":{"duration":0.5,"orthographicSize":2.1}}]),
 camera("IntroCamera",[0,14,-9],[55,0,0],13),
 camera("NetaCamera",[0,9.5,-7.5],[52,0,0],12),
 camera("CuttingCamera",[0,5.2,-5.0],[45,0,0],11,38,[{"type":"CutNetaOperation","fields":{"raycastCount":8,"minCutDegree":30,"ignoreSmallSzie":True,"cutSE":"Kitchen/CuttingCamera"}},
     {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_cut.wav"}}]),
 obj("Light",[0,8,-4],[{"type":"Light","fields":{"type":"Directional","intensity":LIGHT,"cullingMask":1<<KITCHEN_LAYER}}],rot=[55,20,0]),
 obj("Counter",[0,-0.25,0],[prim("Box",[30,0.5,16],"#B07C4E"),box([30,0.5,16])]),
 obj("Makisu",[0,0.0,0],[{"type":"MeshRenderer","fields":{"sharedMaterials":["materials/makisu_bamboo.mat"]}},
     {"type":"Animator","fields":{"controller":"animators/makisu.json"}},
     {"type":"MakisuShape","fields":{"width":MAT_WIDTH,"rollRadii":[r+MAT_GAP for _,r in SIZES]}},
     {"type":"MakisuAnimationEventHandler","fields":{"syari":"Kitchen/Sheet/Syari","nori":"Kitchen/Sheet/Nori"}},
     {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_makisu.wav"}}]),
 obj("Sheet",[0,0.06,-1.0],children=[
   obj("Nori",[0,0.01,0],[prim("Box",[8.2,0.02,5.2],"#1E2B1C",0.35)]),
   obj("Syari",[0,0.1,0],[prim("RoundedBox",[8.0,0.16,5.0],"#F8F6EE",0.1),box([8.0,0.16,5.0])],tag="Syari"),
   obj("NetaContainer",[0,0.2,0]),
   obj("CreationPoint",[0,3.2,0])]),
 # What the tools place stands on the slices, so it turns with the table.
 obj("Turntable",[0,0,0],[prim("Cylinder",[3.4,0.1,3.4],"#C9D3DA",0.5),box([3.4,0.1,3.4]),
     {"type":"AudioSource","fields":{"playOnAwake":False,"loop":True}},
     {"type":"AutoRotation","fields":{"accel":30,"dampingRate":1.5,"targetObject":"Kitchen/Turntable","audioSource":"Kitchen/Turntable"}},
     {"type":"ManualRotation","fields":{"autoRotation":"Kitchen/Turntable","targetCamera":"Kitchen/Main Camera"}}],
     children=[obj("DecoMeshes")]),
]
scene={"name":"Maki","children":[
 on_layer(obj("Kitchen",[KITCHEN_X,0,0],children=kitchen),KITCHEN_LAYER),
 obj("NetaSpawner",comps=[{"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_drop.wav"}},
     {"type":"MakiNetaSpawner","fields":{"netaConfigs":configs,"netaContainer":{"object":"Kitchen/Sheet/NetaContainer","component":"Transform"},
      "creationPoint":{"object":"Kitchen/Sheet/CreationPoint","component":"Transform"},"seAudioSource":"NetaSpawner"}}]),
 obj("OperationGuide",comps=[{"type":"OperationGuide"}]),
 obj("MakiDecorator",active=False,comps=[
   {"type":"AudioSource","fields":{"playOnAwake":False}},
   {"type":"MakiPainter","fields":{"brush":{"brushTexture":"textures/maki_sauce_dab.png","brushScale":0.05,"brushColor":"#D8281E","colorBlendType":"UseColor"},
     "isRandomizingRotation":True,"targetCamera":"Kitchen/Main Camera"}},
   {"type":"MakiDecoParticleBrush","fields":{"targetCamera":"Kitchen/Main Camera","brushParent":{"object":"Kitchen/Turntable/DecoMeshes","component":"Transform"},"seAudioSource":"MakiDecorator"}},
   {"type":"MakiDecoMeshBrush","fields":{"targetCamera":"Kitchen/Main Camera","brushParent":{"object":"Kitchen/Turntable/DecoMeshes","component":"Transform"},"seAudioSource":"MakiDecorator"}},
   {"type":"MakiDecoRollSheetBrush","fields":{"targetCamera":"Kitchen/Main Camera","brushParent":{"object":"Kitchen/Turntable/DecoMeshes","component":"Transform"},"seAudioSource":"MakiDecorator/SheetSE"}},
   {"type":"MakiDecorator","fields":{"decoConfigs":deco_configs,"rollSheetConfigs":sheet_configs,
     "decoTableViewAppearanceController":"Canvas/DecoSelector","doneButtonAppearanceController":"Canvas/DoneButton"}}],
   children=[obj("SheetSE",comps=[{"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_sheet.wav"}}])]),
 obj("Canvas",[0,0,0],[{"type":"RectTransform"},{"type":"Canvas"},{"type":"CanvasScalerEx","fields":{"uiScaleMode":"ScaleWithScreenSize","referenceResolution":[1280,720],"matchWidthOrHeight":1}}],children=[
   # The filling menu with its pager buttons, which go with it when rolling starts.
   obj("NetaMenu",comps=[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}}],children=[
     obj("NetaSelector",comps=[rect([0.5,1],[0,-72],[SHOWN*CELL_W,ITEM+24]),{"type":"Image","fields":{"color":"#8A5A3355"}},{"type":"RectMask2D"},
         {"type":"LoopTableView","fields":{"contentHolder":{"object":"Canvas/NetaMenu/NetaSelector/Content","component":"RectTransform"},"cellWidth":CELL_W}},
         {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_button.wav"}},
         {"type":"MakiNetaTableViewController","fields":{"cellPrefab":{"asset":"templates/maki_neta_cell"},"tableView":"Canvas/NetaMenu/NetaSelector",
           "uiButtonSE":"Canvas/NetaMenu/NetaSelector","nextButton":"Canvas/NetaMenu/Next","prevButton":"Canvas/NetaMenu/Prev",
           "netaSpawner":"NetaSpawner","makiUIHandler":"MakiUIHandler","iconAtlas":"icons/maki_icons"}}],
         children=[obj("Content",comps=[rect([0.5,0.5],[0,0],[0,ITEM+12])])
         ]),
     obj("Next",comps=[rect([0.5,1],[SHOWN*CELL_W/2+30,-72],[56,56]),{"type":"Image","fields":{"color":"#3C6E9ACC"}},{"type":"Button"},button_style("Arrow")],
         children=[obj("Label",comps=[rect([0.5,0.5],[0,0],[56,56]),{"type":"Text","fields":{"text":">","fontSize":30,"alignment":"MiddleCenter","color":"#FFFFFF"}}])]),
     obj("Prev",comps=[rect([0.5,1],[-SHOWN*CELL_W/2-30,-72],[56,56]),{"type":"Image","fields":{"color":"#3C6E9ACC"}},{"type":"Button"},button_style("Arrow")],
         children=[obj("Label",comps=[rect([0.5,0.5],[0,0],[56,56]),{"type":"Text","fields":{"text":"<","fontSize":30,"alignment":"MiddleCenter","color":"#FFFFFF"}}])])
   ]),
   # The decoration menu slides up out of the way while a finger decorates.
   obj("DecoSelector",comps=[rect([0.5,1],[0,-72],[SHOWN*CELL_W+200,ITEM+24]),{"type":"Animator","fields":{"controller":"animators/maki_button.json"}},
       {"type":"UIAppearanceController","fields":{"delayToShow":0.5}},
       {"type":"StatePoses","fields":{"poses":[{"state":"Hiding","to":[0,220]},{"state":"Hidden","from":[0,220],"to":[0,220]},{"state":"Showing","from":[0,220]},{"state":"Shown"}]}}],
       active=False,children=[
     obj("Table",comps=[rect([0.5,0.5],[0,0],[SHOWN*CELL_W,ITEM+24]),{"type":"Image","fields":{"color":"#8A5A3355"}},{"type":"RectMask2D"},
         {"type":"LoopTableView","fields":{"contentHolder":{"object":"Canvas/DecoSelector/Table/Content","component":"RectTransform"},"cellWidth":CELL_W}},
         {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_button.wav"}},
         {"type":"MakiDecoTableViewController","fields":{"cellPrefab":{"asset":"templates/maki_neta_cell"},"tableView":"Canvas/DecoSelector/Table",
           "uiButtonSE":"Canvas/DecoSelector/Table","nextButton":"Canvas/DecoSelector/Next","prevButton":"Canvas/DecoSelector/Prev",
           "decorator":"MakiDecorator","iconAtlas":"icons/maki_icons"}}],
         children=[obj("Content",comps=[rect([0.5,0.5],[0,0],[0,ITEM+12])])]),
     obj("Next",comps=[rect([0.5,0.5],[SHOWN*CELL_W/2+30,0],[56,56]),{"type":"Image","fields":{"color":"#3C6E9ACC"}},{"type":"Button"},button_style("Arrow")],
         children=[obj("Label",comps=[rect([0.5,0.5],[0,0],[56,56]),{"type":"Text","fields":{"text":">","fontSize":30,"alignment":"MiddleCenter","color":"#FFFFFF"}}])]),
     obj("Prev",comps=[rect([0.5,0.5],[-SHOWN*CELL_W/2-30,0],[56,56]),{"type":"Image","fields":{"color":"#3C6E9ACC"}},{"type":"Button"},button_style("Arrow")],
         children=[obj("Label",comps=[rect([0.5,0.5],[0,0],[56,56]),{"type":"Text","fields":{"text":"<","fontSize":30,"alignment":"MiddleCenter","color":"#FFFFFF"}}])])]),
   button("DoneButton",[1,0],[-110,70],[170,80],"Done","#3C9A5FDD",[0,-260],"animators/maki_button.json"),
   # Bottom left, across from the done button: the menu along the top is as wide as a 4:3 screen.
   button("BackButton",[0,0],[70,50],[110,60],"Back","#00000088",[0,-160],"animators/maki_button.json")]),
 obj("MakiUIHandler",comps=[
   {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_button.wav"}},
   {"type":"MakiUIHandler","fields":{
     "uiButtonSE":"MakiUIHandler",
     "platePrefab":{"asset":"templates/maki_plate"},
     "virtualCameras":["Kitchen/IntroCamera","Kitchen/NetaCamera","Kitchen/CuttingCamera"],
     "cameraProjectionChange":"Kitchen/Main Camera",
     "makisuAnimator":"Kitchen/Makisu","makisuRenderer":"Kitchen/Makisu","makisuSE":"Kitchen/Makisu",
     "doneButtonAppearanceController":"Canvas/DoneButton",
     "checkButtonDelayConfig":{"asset":"templates/check_button_delay_config","component":"CheckButtonDelayConfig"},
     "cutNetaOperation":"Kitchen/CuttingCamera","makiNetaSpawner":"NetaSpawner",
     "turnTable":"Kitchen/Turntable","autoRotation":"Kitchen/Turntable",
     "decoMeshes":{"object":"Kitchen/Turntable/DecoMeshes","component":"Transform"},
     "makiDecorator":"MakiDecorator",
     "netaSelector":"Canvas/NetaMenu","decoSelector":"Canvas/DecoSelector",
     "operationGuide":"OperationGuide","buttonBackAnimator":"Canvas/BackButton",
     "syariCenterHoleCap":{"asset":"templates/syari_center_hole_cap"},
     "doneButton":"Canvas/DoneButton","backButton":"Canvas/BackButton"}}]),
]}
json.dump(scene,open(A+'/Maki.json','w'),indent=1)
print(len(FILLINGS),'fillings')
