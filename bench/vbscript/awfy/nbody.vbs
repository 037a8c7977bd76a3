' The planets of the outer solar system moved in small steps: floating
' point arithmetic on object fields.
Const Pi = 3.141592653589793
Const DaysPerYear = 365.24
Dim SolarMass
SolarMass = 4.0 * Pi * Pi

Class Body
    Public X, Y, Z, VX, VY, VZ, Mass

    Public Sub Init(px, py, pz, pvx, pvy, pvz, pmass)
        X = px
        Y = py
        Z = pz
        VX = pvx * DaysPerYear
        VY = pvy * DaysPerYear
        VZ = pvz * DaysPerYear
        Mass = pmass * SolarMass
    End Sub

    Public Sub OffsetMomentum(px, py, pz)
        VX = 0.0 - (px / SolarMass)
        VY = 0.0 - (py / SolarMass)
        VZ = 0.0 - (pz / SolarMass)
    End Sub
End Class

Function NewBody(px, py, pz, pvx, pvy, pvz, pmass)
    Dim b
    Set b = New Body
    b.Init px, py, pz, pvx, pvy, pvz, pmass
    Set NewBody = b
End Function

Class NBodySystem
    Private bodies

    Private Sub Class_Initialize()
        Dim list(4), px, py, pz, i
        Set list(0) = NewBody(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0)
        Set list(1) = NewBody(4.8414314424647209, -1.16032004402742839, -0.103622044471123109, _
            0.00166007664274403694, 0.00769901118419740425, -0.0000690460016972063023, 0.000954791938424326609)
        Set list(2) = NewBody(8.34336671824457987, 4.12479856412430479, -0.403523417114321381, _
            -0.00276742510726862411, 0.00499852801234917238, 0.0000230417297573763929, 0.000285885980666130812)
        Set list(3) = NewBody(12.894369562139131, -15.1111514016986312, -0.223307578892655734, _
            0.00296460137564761618, 0.0023784717395948095, -0.0000296589568540237556, 0.0000436624404335156298)
        Set list(4) = NewBody(15.3796971148509165, -25.9193146099879641, 0.179258772950371181, _
            0.00268067772490389322, 0.00162824170038242295, -0.000095159225451971587, 0.0000515138902046611451)
        px = 0.0
        py = 0.0
        pz = 0.0
        For i = 0 To 4
            px = px + list(i).VX * list(i).Mass
            py = py + list(i).VY * list(i).Mass
            pz = pz + list(i).VZ * list(i).Mass
        Next
        list(0).OffsetMomentum px, py, pz
        bodies = list
    End Sub

    Public Sub Advance(dt)
        Dim i, j, iBody, jBody, dx, dy, dz, dSquared, distance, mag
        For i = 0 To UBound(bodies)
            Set iBody = bodies(i)
            For j = i + 1 To UBound(bodies)
                Set jBody = bodies(j)
                dx = iBody.X - jBody.X
                dy = iBody.Y - jBody.Y
                dz = iBody.Z - jBody.Z
                dSquared = dx * dx + dy * dy + dz * dz
                distance = Sqr(dSquared)
                mag = dt / (dSquared * distance)
                iBody.VX = iBody.VX - dx * jBody.Mass * mag
                iBody.VY = iBody.VY - dy * jBody.Mass * mag
                iBody.VZ = iBody.VZ - dz * jBody.Mass * mag
                jBody.VX = jBody.VX + dx * iBody.Mass * mag
                jBody.VY = jBody.VY + dy * iBody.Mass * mag
                jBody.VZ = jBody.VZ + dz * iBody.Mass * mag
            Next
        Next
        For i = 0 To UBound(bodies)
            Set iBody = bodies(i)
            iBody.X = iBody.X + dt * iBody.VX
            iBody.Y = iBody.Y + dt * iBody.VY
            iBody.Z = iBody.Z + dt * iBody.VZ
        Next
    End Sub

    Public Function Energy()
        Dim e, i, j, iBody, jBody, dx, dy, dz, distance
        e = 0.0
        For i = 0 To UBound(bodies)
            Set iBody = bodies(i)
            e = e + 0.5 * iBody.Mass * (iBody.VX * iBody.VX + iBody.VY * iBody.VY + iBody.VZ * iBody.VZ)
            For j = i + 1 To UBound(bodies)
                Set jBody = bodies(j)
                dx = iBody.X - jBody.X
                dy = iBody.Y - jBody.Y
                dz = iBody.Z - jBody.Z
                distance = Sqr(dx * dx + dy * dy + dz * dz)
                e = e - (iBody.Mass * jBody.Mass) / distance
            Next
        Next
        Energy = e
    End Function
End Class

Function InnerBenchmarkLoop(innerIterations)
    Dim system, i, result
    Set system = New NBodySystem
    For i = 1 To innerIterations
        system.Advance 0.01
    Next
    result = system.Energy()
    Select Case innerIterations
    Case 250000: InnerBenchmarkLoop = (result = -0.1690859889909308)
    Case 1: InnerBenchmarkLoop = (result = -0.16907495402506745)
    Case Else: InnerBenchmarkLoop = False
    End Select
End Function
