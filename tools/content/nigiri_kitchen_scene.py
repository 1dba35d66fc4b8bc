# Writes the nigiri kitchen scene (assets/archives/nigiri_scene/Nigiri.json) with its plate, button
# and slice-holder animators, listing every fish configuration found under templates/.
# Run from the repository root: python3 tools/content/nigiri_kitchen_scene.py
import json, math, os
from kitchen_scene_lib import prim, obj, on_layer, rect, button, png, button_style
# The kitchen lies on its own layer and its light shines on that layer only: the counter's room
# lights, loaded underneath, stay off the kitchen, and the kitchen's light off the counter.
KITCHEN_LAYER=10  # "KitchenMain"
LIGHT=0.9
# The cutting board lies to the left, out of the turntable camera's view; the rice stays on the
# world's vertical axis.
BOARD_X=-8
A='assets/archives/nigiri_scene'
def box(size,trigger=False):
    f={"size":size}
    if trigger: f["isTrigger"]=True
    return {"type":"BoxCollider","fields":f}
fish=sorted(f[len('nigiri_config_'):-5] for f in os.listdir(A+'/templates') if f.startswith('nigiri_config_'))
configs=[{"asset":"templates/nigiri_config_"+f,"component":"NigiriNetaConfig"} for f in fish]
kitchen=[
 obj("Main Camera",[0,3.4,-4.4],[{"type":"Camera","fields":{"fieldOfView":40,"depth":10,"clearFlags":"SolidColor","backgroundColor":"#F3E4C6"}},
     {"type":"KeepHorizontalView"}],tag="MainCamera",rot=[35,0,0]),
 obj("CuttingCamera",[BOARD_X,4.2,-3.0],[{"type":"Camera","fields":{"fieldOfView":45,"depth":11,"clearFlags":"SolidColor","backgroundColor":"#F3E4C6"}},
     {"type":"CutNetaOperation","fields":{"raycastCount":10}}],rot=[55,0,0]),
 obj("Light",[0,5,-2],[{"type":"Light","fields":{"type":"Directional","intensity":LIGHT,"cullingMask":1<<KITCHEN_LAYER,"shadows":"Soft","shadowStrength":0.55}}],rot=[50,30,0]),
 obj("Counter",[-4,-0.35,0],[prim("Box",[22,0.4,6],"#B07C4E"),box([22,0.4,6])],children=[
   obj("Grain",[0,0.201,0.8],[prim("Box",[21.9,0.005,0.06],"#9A6A40")]),
   obj("Grain",[0,0.201,-1.1],[prim("Box",[21.9,0.005,0.06],"#9A6A40")])]),
 obj("CuttingBoard",[BOARD_X,0.05,0],[prim("RoundedBox",[3.4,0.2,2.0],"#E9D2A6",0.1),box([3.4,0.2,2.0])],children=[
   obj("CuttableFishParent",[0,1.4,0]),
   obj("NigiriFishDetector",[0,0.3,0],[box([3.4,0.4,2.0],True),{"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_fish_thud.wav"}},
       {"type":"NigiriFishDetector","fields":{"collisionSE":"Kitchen/CuttingBoard/NigiriFishDetector"}}])]),
 obj("Turntable",[0,-0.05,0],[prim("Cylinder",[3.0,0.1,3.0],"#C9D3DA",0.5),box([3.0,0.1,3.0]),
     {"type":"AudioSource","fields":{"playOnAwake":False,"loop":True}},
     {"type":"AutoRotation","fields":{"accel":30,"dampingRate":1.5,"targetObject":"Kitchen/Turntable","audioSource":"Kitchen/Turntable"}},
     {"type":"ManualRotation","fields":{"autoRotation":"Kitchen/Turntable","targetCamera":"Kitchen/Main Camera"}}],children=[
   obj("Syari",[0,0.22,0],[{"type":"MeshFilter","fields":{"sharedMesh":"meshes/nigiri_rice.glb"}},
       {"type":"MeshRenderer","fields":{"sharedMaterials":["materials/nigiri_rice_mat.mat"]}},box([0.9,0.34,0.5]),{"type":"ParticleColliderLink"}],tag="Syari")]),
 # The burner's flame is made here and keeps this depth: a little above and in front of the rice.
 obj("FlameOrigin",[0,1.2,0.8]),
 obj("DecoObjectRoot"),
 obj("NetaHolder",[1.9,0.2,-0.3],[prim("RoundedBox",[0.9,0.08,0.9],"#2F5FA8",0.5),
     {"type":"Animator","fields":{"controller":"animators/neta_holder.json"}}],children=[obj("NetaLocator",[0,0.35,0])]),
]
# ---- the rice: a rounded block of grains, in its colours and its normal map -----------------------
def dump0(path,data): json.dump(data,open(A+'/'+path,'w'),indent=1)
dump0('meshes/nigiri_rice.mesh.json',{"shape":"roundedBox","size":[0.9,0.34,0.5],"radius":0.12,"segments":5})
RICE_GRAINS={"color":"#FFFEFA","rim":"#E6E2D8","count":2200,"length":0.07,"width":0.04,"seed":7}
dump0('textures/nigiri_rice_grains.texture.json',{"size":[256,256],"fill":"#ECE8DE","grains":RICE_GRAINS})
dump0('textures/nigiri_rice_normal.texture.json',{"size":[256,256],"fill":"#8080FF","grains":RICE_GRAINS|{"strength":0.5},"output":"normal"})
dump0('materials/nigiri_rice_mat.mat',{"shader":"Standard","color":"#FFFFFF","floats":{"_Glossiness":0.05},
    "mainTexture":"textures/nigiri_rice_grains.png","textures":{"_BumpMap":"textures/nigiri_rice_normal.png"}})
# ---- the decoration menu: the plain piece and the burner ------------------------------------------
ICON=104
def dump(path,data): json.dump(data,open(A+'/'+path,'w'),indent=1)
# The scorch dab: dark in the middle, fading towards the rim.
dump('textures/nigiri_scorch.texture.json',{"size":[16,16],"fill":"#00000000","rects":[
 {"rect":[0.15,0.15,0.7,0.7],"color":"#FFFFFF55"},{"rect":[0.25,0.25,0.5,0.5],"color":"#FFFFFFAA"},{"rect":[0.35,0.35,0.3,0.3],"color":"#FFFFFFFF"}]})
dump('templates/nigiri_flame.json',{"name":"BurnerFlame","layer":KITCHEN_LAYER,"children":[
 obj("Nozzle",[0,0,-0.3],[prim("Cylinder",[0.08,0.3,0.08],"#5A5A66",0.6)],rot=[90,0,0]),
 obj("Outer",[0,0,0],[prim("Sphere",[0.16,0.16,0.3],"#FF8A2E",0.1)]),
 obj("Core",[0,0,0.04],[prim("Sphere",[0.08,0.08,0.18],"#FFE9A0",0.1)])]})
def deco_config(name,deco,model,extra=None):
    f={"decoType":deco,"modelType":model,"iconTexture":f"textures/deco_icon_{name}.png"}
    f.update(extra or {})
    dump(f'templates/nigiri_deco_config_{name}.json',{"name":f"NigiriDecoConfig_{name}","components":[{"type":"NigiriDecoConfig","fields":f}]})
    return {"asset":f"templates/nigiri_deco_config_{name}","component":"NigiriDecoConfig"}
# ---- what pours from the nozzle under the finger: spring onion, onion, mayonnaise -------------------
# A piece that falls off the kitchen (100 up) is what falls below it.
FALL={"fallOutPositionYThreshold":97,"distanceThreshold":130}
def hexrgb(h): return tuple(int(h[i:i+2],16) for i in (1,3,5))
def pour_icon(name,draw):
    # A round plate with the topping drawn on it.
    S=96
    def pixel(x,y):
        r=math.hypot(x-S/2+0.5,y-S/2+0.5)
        if r>S/2-1: return (0,0,0,0)
        if r>S/2-6: return (250,246,236,255)
        c=draw(x-S/2+0.5,y-S/2+0.5)
        return c+(255,) if c else (214,226,232,255)
    png(f'{A}/textures/deco_icon_{name}.png',S,S,pixel)
def ring_icon(color):
    col=hexrgb(color)
    def draw(x,y):
        for cx,cy in ((-16,10),(12,14),(-4,-14),(18,-10),(-22,-12)):
            if 6<math.hypot(x-cx,y-cy)<11: return col
        return None
    return draw
def sliver_icon(a,b):
    def draw(x,y):
        for k,(cx,cy) in enumerate(((-14,8),(10,14),(0,-12),(16,-8))):
            d=math.hypot(x-cx,(y-cy)*2.2)
            if 10<d<15: return hexrgb(a if k%2 else b)
        return None
    return draw
def zigzag_icon(x,y):
    wave=10*math.sin(x/6.0)
    return hexrgb('#FFF1B8') if abs(y-wave)<5 and abs(x)<30 else None
def piece_mat(name,color,gloss):
    dump(f'materials/{name}.mat',{"shader":"Standard","color":color,"floats":{"_Glossiness":gloss}})
def rigid_piece(name,neta,mesh,color,gloss,collider):
    # Names differ by kind: an archive looks its assets up by name without extension.
    dump(f'meshes/decomesh_{name}.mesh.json',mesh)
    piece_mat(f'decomat_{name}',color,gloss)
    dump(f'templates/deco_{name}.json',obj(f'Deco_{neta}',tag="Neta",layer=KITCHEN_LAYER,comps=[
        {"type":"MeshFilter","fields":{"sharedMesh":f"meshes/decomesh_{name}.glb"}},
        {"type":"MeshRenderer","fields":{"sharedMaterials":[f"materials/decomat_{name}.mat"]}},
        {"type":"Rigidbody","fields":{"mass":0.02,"angularDrag":0.8,"drag":0.3}},collider,{"type":"ParticleColliderLink"},
        {"type":"GunkanRigidbodyImmobilizer","fields":{"ProbabilityOfImmobilizedOnParticleCollision":0}|FALL},
        {"type":"GunkanNeta","fields":{"netaType":neta}}]))
    return {"asset":f"templates/deco_{name}"}
def nozzle_config(name,neta,fields):
    f={"itemType":neta,"seAudioClip":"clips/se_pour.wav"}|fields
    dump(f'templates/nigiri_nozzle_{name}.json',{"name":f"NigiriNozzle_{neta}","components":[{"type":"GunkanNozzleConfig","fields":f}]})
    return {"asset":f"templates/nigiri_nozzle_{name}","component":"GunkanNozzleConfig"}
negi=nozzle_config("negi","Negi",{"gunkanNetaModelType":"RigidbodyType","maxInstances":120,"spawnInterval":0.08,"netaPrefabs":[
    rigid_piece("negi","Negi",{"shape":"torus","majorRadius":0.028,"minorRadius":0.01,"segments":12,"sides":6},"#5FAE34",0.4,
                {"type":"SphereCollider","fields":{"radius":0.034}}),
    rigid_piece("negi_pale","Negi",{"shape":"torus","majorRadius":0.026,"minorRadius":0.009,"segments":12,"sides":6},"#B9DC7A",0.4,
                {"type":"SphereCollider","fields":{"radius":0.032}})]})
onion=nozzle_config("onion","Onion",{"gunkanNetaModelType":"RigidbodyType","maxInstances":60,"spawnInterval":0.12,"netaPrefabs":[
    rigid_piece("onion","Onion",{"shape":"roundedBox","size":[0.11,0.012,0.026],"radius":0.005,"segments":1},"#F4F0F6",0.6,
                {"type":"BoxCollider","fields":{"size":[0.11,0.015,0.026]}}),
    rigid_piece("onion_red","Onion",{"shape":"roundedBox","size":[0.1,0.012,0.024],"radius":0.005,"segments":1},"#D9B7E0",0.6,
                {"type":"BoxCollider","fields":{"size":[0.1,0.015,0.024]}})]})
# Mayonnaise comes out as a stream of drops that stop where they land.
mayo_piece=rigid_piece("mayo","Mayonnaise",{"shape":"compound","parts":[{"shape":"sphere","radius":0.022,"segments":10,"rings":6,"scale":[1,0.6,1]}]},"#FFF1B8",0.8,
                       {"type":"SphereCollider","fields":{"radius":0.02}})
dump('templates/deco_mayo_emitter.json',obj("Emitter_Mayonnaise",rot=[90,0,0],layer=KITCHEN_LAYER,comps=[
    {"type":"ParticleSystem","fields":{
        "main":{"duration":1,"loop":True,"playOnAwake":False,"startLifetime":{"constant":3},
                "startSpeed":{"mode":"TwoConstants","constantMin":0.3,"constantMax":0.5},"startSize":{"constant":1},
                "gravityModifier":1,"simulationSpace":"World","maxParticles":300},
        "emission":{"enabled":False,"rateOverTime":30},
        "shape":{"shape":"Cone","angle":3,"radius":0.01},
        "collision":{"enabled":True,"type":"World","bounce":0.0,"dampen":1.0,"radiusScale":0.5}}},
    # Drawn as one surface, so the stream reads as a sauce and not as beads; a drop is 0.022 in radius.
    {"type":"ParticleSurfaceRenderer","fields":{"radiusScale":0.044,"sharedMaterials":["materials/decomat_mayo.mat"]}}]))
mayo=nozzle_config("mayo","Mayonnaise",{"gunkanNetaModelType":"ParticleType","maxInstances":300,"spawnInterval":0.033,
    "netaPrefabs":[mayo_piece],"netaParticle":{"asset":"templates/deco_mayo_emitter"},"seAudioClip":"clips/se_pour_loop.wav"})
# The plain piece: an empty plate; the burner: its nozzle and flame.
pour_icon("none",lambda x,y: None)
def burner_icon(x,y):
    if abs(x)<6 and -34<y<-4: return hexrgb('#5A5A66')
    d=math.hypot(x/12.0,(y-14)/20.0)
    if d<0.55: return hexrgb('#FFE27A')
    if d<1: return hexrgb('#FF9A2E')
    return None
pour_icon("aburi",burner_icon)
pour_icon("negi",ring_icon("#5FAE34"))
pour_icon("onion",sliver_icon("#F4F0F6","#C9A0D4"))
pour_icon("mayo",zigzag_icon)
# The gunkan kitchen's pouring sounds.
dump('clips/se_pour.sound.json',{"wave":"triangle","volume":0.25,"notes":[[660,0.05,520],[880,0.04]]})
dump('clips/se_pour_loop.sound.json',{"wave":"noise","volume":0.08,"notes":[[400,0.6]]})
def deco_icon(name): return f"textures/deco_icon_{name}.png"
deco_configs=[deco_config("none","None","None"),
              deco_config("aburi","Aburi","BurnerModel",{"decoPrefab":{"asset":"templates/nigiri_flame"}}),
              deco_config("negi","Negi","GunkanNetaModel",{"gunkanNozzleConfig":negi}),
              deco_config("onion","Onion","GunkanNetaModel",{"gunkanNozzleConfig":onion}),
              deco_config("mayo","Mayonnaise","GunkanNetaModel",{"gunkanNozzleConfig":mayo})]
dump('animators/nigiri_radio.json',{"parameters":[{"name":"Selected","type":"bool","default":False}],
 "layers":[{"default":"Normal","states":[{"name":"Normal","length":0.15,"loop":True},{"name":"Selected","length":0.15,"loop":True}],
 "transitions":[{"from":"Normal","to":"Selected","conditions":[{"parameter":"Selected","mode":"if"}]},
                {"from":"Selected","to":"Normal","conditions":[{"parameter":"Selected","mode":"ifNot"}]}]}]})
slots=[obj(f"Item{k}",comps=[rect([0.5,0.5],[x,0],[ICON,ICON]),{"type":"Image"},{"type":"Button"},
    {"type":"Animator","fields":{"controller":"animators/nigiri_radio.json"}},
    {"type":"StatePoses","fields":{"poses":[{"state":"Selected","fromScale":1.0,"toScale":1.22},{"state":"Normal","fromScale":1.22,"toScale":1.0}]}},
    {"type":"RadioCellItem","fields":{"sort":k,"iconImage":{"object":f"Item{k}","component":"Image"}}}])
    for k,x in enumerate((-ICON-12,0,ICON+12))]
dump('templates/nigiri_deco_cell.json',obj("NigiriDecoCell",comps=[rect([0.5,0.5],[0,0],[3*ICON+24,ICON+16]),{"type":"TableViewCell"}],children=slots))
dump('clips/se_burner.sound.json',{"wave":"noise","volume":0.07,"notes":[[300,0.8]]})
dump('clips/se_sear.sound.json',{"wave":"noise","volume":0.12,"notes":[[900,0.12,500]]})
DECO_CELL_W=3*ICON+60
DECO_ARROW_X=DECO_CELL_W//2+8+35  # an arrow's half width clear of the row
def arrow(name,x,label):
    return obj(name,comps=[rect([0.5,0.5],[x,0],[70,90]),{"type":"Image","fields":{"color":"#3C7FB8DD"}},{"type":"Button"},button_style("Arrow")],
        children=[obj("Label",comps=[rect([0.5,0.5],[0,0],[70,90]),{"type":"Text","fields":{"text":label,"fontSize":40,"alignment":"MiddleCenter","color":"#FFFFFF"}}])])
deco_menu=obj("DecoMenu",comps=[rect([0.5,0],[0,92],[1280,150]),{"type":"Image","fields":{"color":"#00000000"}},
    {"type":"Animator","fields":{"controller":"animators/nigiri_button.json"}},{"type":"UIAppearanceController","fields":{"delayToShow":0.6}},
    {"type":"StatePoses","fields":{"poses":[{"state":"Hiding","to":[0,-260]},{"state":"Hidden","from":[0,-260],"to":[0,-260]},{"state":"Showing","from":[0,-260]}]}},
    {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_button.wav"}},
    {"type":"NigiriDecoTableViewController","fields":{"cellPrefab":{"asset":"templates/nigiri_deco_cell"},"tableView":"Canvas/DecoMenu/Table",
      "nextButton":"Canvas/DecoMenu/Next","prevButton":"Canvas/DecoMenu/Prev","uiButtonSE":"Canvas/DecoMenu","decorator":"NigiriDecorator"}}],children=[
  # One cell wide and clipped: the carousel lays cells across the whole menu, and only the centre
  # one belongs between the arrows.
  obj("Table",comps=[rect([0.5,0.5],[0,0],[DECO_CELL_W,130]),{"type":"Image","fields":{"color":"#FFFFFF55"}},{"type":"RectMask2D"},
      {"type":"LoopTableView","fields":{"cellWidth":DECO_CELL_W,"contentHolder":{"object":"Canvas/DecoMenu/Table/Content","component":"RectTransform"}}}],children=[
    obj("Content",comps=[rect([0.5,0.5],[0,0],[0,130])])]),
  arrow("Next",DECO_ARROW_X,">"),arrow("Prev",-DECO_ARROW_X,"<")])
decorator=obj("NigiriDecorator",comps=[
 {"type":"AudioSource","fields":{"playOnAwake":False,"loop":True,"clip":"clips/se_burner.wav"}},
 {"type":"NigiriDecoBrush","fields":{"targetCamera":"Kitchen/Main Camera","brushParent":{"object":"Kitchen/FlameOrigin","component":"Transform"},
   "directionTarget":{"object":"Kitchen/Turntable/Syari","component":"Transform"},"emissionSE":"NigiriDecorator"}},
 {"type":"NigiriPainter","fields":{"brush":{"brushTexture":"textures/nigiri_scorch.png","brushScale":0.13,"brushColor":"#2E1608"},
   "isRandomizingRotation":True,"targetCamera":"Kitchen/Main Camera","paintSE":"NigiriDecorator/SearSE"}},
 {"type":"NigiriDecorator","fields":{"decoConfigs":deco_configs,"decoTableViewAppearanceController":"Canvas/DecoMenu",
   "doneButtonAppearanceController":"Canvas/DoneButton","netaLocatorAnimator":"Kitchen/NetaHolder",
   "targetCamera":"Kitchen/Main Camera","decoObjectRoot":{"object":"Kitchen/DecoObjectRoot","component":"Transform"}}}],
 children=[obj("SearSE",comps=[{"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_sear.wav"}}])])

scene={"name":"Nigiri","children":[
 # Above the counter and the aquarium, which stay loaded underneath; the rice stands on the
 # world's vertical axis, where a tapped slice glides. The kitchen is the soft-body solver: a
 # soft body joins the first solver above it, wherever in the kitchen it is.
 on_layer(obj("Kitchen",[0,100,0],[{"type":"ParticleSolver"}],children=kitchen),KITCHEN_LAYER),
 obj("NetaSpawner",comps=[{"type":"NigiriNetaSpawner","enabled":False,"fields":{"solver":"Kitchen","netaLocator":"Kitchen/NetaHolder/NetaLocator","targetCamera":"Kitchen/Main Camera"}}]),
 decorator,
 obj("LandingSE",comps=[{"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_neta_landing.wav"}}]),
 obj("Canvas",[0,0,0],[{"type":"RectTransform"},{"type":"Canvas"},{"type":"CanvasScalerEx","fields":{"uiScaleMode":"ScaleWithScreenSize","referenceResolution":[1280,720],"matchWidthOrHeight":1}}],children=[
   deco_menu,
   button("DoneButton",[1,0],[-110,70],[170,80],"Done","#3C9A5FDD",[0,-260],"animators/nigiri_button.json"),
   button("BackButton",[0,1],[70,-50],[110,60],"Back","#00000088",[0,160],"animators/nigiri_button.json"),
   # The pointing hand and its animator, authored as a piece of the interface.
   json.load(open('tools/content/nigiri_operation_guide.json'))]),
 obj("NigiriUIHandler",comps=[
   {"type":"AudioSource","fields":{"playOnAwake":False,"clip":"clips/se_button.wav"}},
   {"type":"NirigiNetaConfigReference","fields":{"configs":configs}},
   {"type":"NigiriUIHandler","fields":{
     "uiButtonSE":"NigiriUIHandler",
     "buttonBackAnimator":"Canvas/BackButton",
     "virtualCameras":["Kitchen/CuttingCamera"],
     "doneButtonAppearanceController":"Canvas/DoneButton",
     "checkButtonDelayConfig":{"asset":"templates/check_button_delay_config","component":"CheckButtonDelayConfig"},
     "cutNetaOperation":"Kitchen/CuttingCamera",
     "cuttableFishParent":{"object":"Kitchen/CuttingBoard/CuttableFishParent","component":"Transform"},
     "netaSpawner":"NetaSpawner","syari":{"object":"Kitchen/Turntable/Syari","component":"Transform"},
     "turnTable":{"object":"Kitchen/Turntable","component":"Transform"},
     "platePrefab":{"asset":"templates/nigiri_plate"},"solver":"Kitchen","netaLandingSE":"LandingSE",
     "autoRotation":"Kitchen/Turntable","nigiriDecorator":"NigiriDecorator","decoSelector":"Canvas/DecoMenu","operationGuide":"Canvas/OperationGuide",
     "doneButton":"Canvas/DoneButton","backButton":"Canvas/BackButton"}}]),
]}
json.dump(scene,open(A+'/Nigiri.json','w'),indent=1)
json.dump({"name":"CheckButtonDelayConfig","components":[{"type":"CheckButtonDelayConfig"}]},open(A+'/templates/check_button_delay_config.json','w'),indent=1)
plate=json.load(open('assets/archives/gunkan_scene/templates/kitchen_plate.json'))
plate["name"]="NigiriPlate"
json.dump(plate,open(A+'/templates/nigiri_plate.json','w'),indent=1)
json.dump({"parameters":[{"name":"Hidden","type":"bool","default":False},{"name":"HideImmediately","type":"trigger"},{"name":"GoCenter","type":"trigger"}],
 "layers":[{"default":"Shown","states":[{"name":"Shown","length":0.2,"loop":True},{"name":"Hiding","length":0.3},{"name":"Hidden","length":0.2,"loop":True},{"name":"Showing","length":0.3},{"name":"Center","length":0.5,"loop":True}],
 "transitions":[{"from":"*","to":"Hidden","conditions":[{"parameter":"HideImmediately","mode":"if"}]},
  {"from":"Shown","to":"Hiding","conditions":[{"parameter":"Hidden","mode":"if"}]},{"from":"Hiding","to":"Hidden","exitTime":1},
  {"from":"Hidden","to":"Showing","conditions":[{"parameter":"Hidden","mode":"ifNot"}]},{"from":"Showing","to":"Shown","exitTime":1},
  {"from":"Shown","to":"Center","conditions":[{"parameter":"GoCenter","mode":"if"}]},{"from":"Hidden","to":"Center","conditions":[{"parameter":"GoCenter","mode":"if"}]}]}]},
 open(A+'/animators/nigiri_button.json','w'),indent=1)
json.dump({"parameters":[{"name":"Hidden","type":"bool","default":True},{"name":"NetaGrabbed","type":"bool","default":False}],
 "layers":[{"default":"Hidden","states":[{"name":"Hidden","length":0.3,"loop":True},{"name":"Shown","length":0.3,"loop":True}],
 "transitions":[{"from":"Hidden","to":"Shown","conditions":[{"parameter":"Hidden","mode":"ifNot"}]},{"from":"Shown","to":"Hidden","conditions":[{"parameter":"Hidden","mode":"if"}]}]}]},
 open(A+'/animators/neta_holder.json','w'),indent=1)
print(len(fish),'configs')
