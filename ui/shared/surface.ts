/** Width-to-height ratio of every drawing surface (the trackpad's shape). */
export const surfaceAspect = 1.6;
