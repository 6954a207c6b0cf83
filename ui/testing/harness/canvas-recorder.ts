// Records what the stroke canvases draw, by wrapping the 2D context's drawing calls: each
// clear (with the area it cleared, in backing-store pixels), each stroked segment (with its
// width and colour) and each filled disc, per layer.

export interface DrawOp {
  layer: "trail" | "head";
  op: "clear" | "segment" | "disc";
  from?: [number, number];
  to?: [number, number];
  width?: number;
  color?: string;
  radius?: number;
  /** Of a clear: x, y, width and height in backing-store pixels. */
  area?: [number, number, number, number];
}

export function recordCanvasDrawing(log: DrawOp[]): void {
  const proto = CanvasRenderingContext2D.prototype;
  // The head canvas sits right after the trail canvas.
  const layerOf = (ctx: CanvasRenderingContext2D) =>
    ctx.canvas.previousElementSibling?.tagName === "CANVAS" ? "head" : "trail";
  const path = new WeakMap<CanvasRenderingContext2D, { from?: [number, number]; to?: [number, number]; radius?: number }>();
  const { moveTo, lineTo, arc, stroke, fill, clearRect } = proto;

  proto.moveTo = function (x, y) {
    path.set(this, { from: [x, y] });
    moveTo.call(this, x, y);
  };
  proto.lineTo = function (x, y) {
    path.set(this, { ...path.get(this), to: [x, y] });
    lineTo.call(this, x, y);
  };
  proto.arc = function (x, y, radius, start, end, ccw) {
    path.set(this, { from: [x, y], radius });
    arc.call(this, x, y, radius, start, end, ccw);
  };
  // The trail and the head draw only the current path: stroke() and fill() without arguments.
  proto.stroke = function (this: CanvasRenderingContext2D) {
    const p = path.get(this) ?? {};
    log.push({ layer: layerOf(this), op: "segment", from: p.from, to: p.to, width: this.lineWidth, color: String(this.strokeStyle) });
    (stroke as (this: CanvasRenderingContext2D) => void).call(this);
  } as typeof proto.stroke;
  proto.fill = function (this: CanvasRenderingContext2D) {
    const p = path.get(this) ?? {};
    log.push({ layer: layerOf(this), op: "disc", from: p.from, radius: p.radius, color: String(this.fillStyle) });
    (fill as (this: CanvasRenderingContext2D) => void).call(this);
  } as typeof proto.fill;
  proto.clearRect = function (x, y, w, h) {
    // The canvases only ever scale (by the pixel ratio), never rotate or skew.
    const t = this.getTransform();
    log.push({ layer: layerOf(this), op: "clear", area: [x * t.a + t.e, y * t.d + t.f, w * t.a, h * t.d] });
    clearRect.call(this, x, y, w, h);
  };
}
