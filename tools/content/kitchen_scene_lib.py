# What the kitchen scene generators share: objects, their rectangles and layers, coloured
# shapes, the sliding buttons of the kitchens, and small drawn pictures.
import struct, zlib
def prim(shape,size,color,gloss=0.2): return {"type":"PrimitiveModel","fields":{"shape":shape,"size":size,"color":color,"gloss":gloss}}
def obj(name,pos=None,comps=None,children=None,tag=None,rot=None,active=None,scale=None,layer=None):
    o={"name":name}
    if tag: o["tag"]=tag
    if layer is not None: o["layer"]=layer
    if active is not None: o["active"]=active
    t={}
    if pos: t["position"]=pos
    if rot: t["rotation"]=rot
    if scale: t["scale"]=scale
    if t: o["transform"]=t
    if comps: o["components"]=comps
    if children: o["children"]=children
    return o
def on_layer(o,layer):
    o["layer"]=layer
    for c in o.get("children",[]): on_layer(c,layer)
    return o
def rect(anchor,pos,size): return {"type":"RectTransform","fields":{"anchorMin":anchor,"anchorMax":anchor,"anchoredPosition":pos,"sizeDelta":size}}
# A button that slides out to `away` when hidden, driven by the button animator `controller`.
def button(name,anchor,pos,size,label,color,away,controller):
    poses=[{"state":"Hiding","to":away},{"state":"Hidden","from":away,"to":away},{"state":"Showing","from":away}]
    return obj(name,comps=[rect(anchor,pos,size),{"type":"Image","fields":{"color":color}},{"type":"Button"},
        {"type":"Animator","fields":{"controller":controller}},{"type":"UIAppearanceController","fields":{"delayToShow":0.5}},
        {"type":"StatePoses","fields":{"poses":poses}}],
        children=[obj("Label",comps=[rect([0.5,0.5],[0,0],size),{"type":"Text","fields":{"text":label,"fontSize":26,"alignment":"MiddleCenter","color":"#FFFFFF"}}])])
# A PNG of w x h drawn by pixel(x, y) -> (r, g, b, a), y counted from the bottom.
def png(path,w,h,pixel):
    rows=b''.join(b'\x00'+bytes(c for x in range(w) for c in pixel(x,h-1-y)) for y in range(h))
    def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)
    data=b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,6,0,0,0))
    data+=chunk(b'IDAT',zlib.compress(rows,9))+chunk(b'IEND',b'')
    with open(path,'wb') as f: f.write(data)
