' The Mandelbrot set's bitmap folded into one number: floating point loops.
' The size is the inner iteration count, as in the suite.
Function Mandelbrot(size)
    Dim sum, byteAcc, bitNum, x, y, ci, cr, zr, zi, zrzr, zizi, z, notDone, escape
    sum = 0
    byteAcc = 0
    bitNum = 0
    y = 0
    Do While y < size
        ci = (2.0 * y / size) - 1.0
        x = 0
        Do While x < size
            zrzr = 0.0
            zi = 0.0
            zizi = 0.0
            cr = (2.0 * x / size) - 1.5
            z = 0
            notDone = True
            escape = 0
            Do While notDone And z < 50
                zr = zrzr - zizi + cr
                zi = 2.0 * zr * zi + ci
                zrzr = zr * zr
                zizi = zi * zi
                If zrzr + zizi > 4.0 Then
                    notDone = False
                    escape = 1
                End If
                z = z + 1
            Loop
            byteAcc = byteAcc * 2 + escape
            bitNum = bitNum + 1
            If bitNum = 8 Then
                sum = sum Xor byteAcc
                byteAcc = 0
                bitNum = 0
            ElseIf x = size - 1 Then
                byteAcc = byteAcc * 2 ^ (8 - bitNum)
                sum = sum Xor byteAcc
                byteAcc = 0
                bitNum = 0
            End If
            x = x + 1
        Loop
        y = y + 1
    Loop
    Mandelbrot = sum
End Function

Function InnerBenchmarkLoop(innerIterations)
    Dim result
    result = Mandelbrot(innerIterations)
    Select Case innerIterations
    Case 500: InnerBenchmarkLoop = (result = 191)
    Case 750: InnerBenchmarkLoop = (result = 50)
    Case 1: InnerBenchmarkLoop = (result = 128)
    Case Else: InnerBenchmarkLoop = False
    End Select
End Function
