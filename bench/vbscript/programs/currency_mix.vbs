' A ledger: amounts in Currency, counts as plain numbers (Variant Integers).
Function Main()
    Dim total, price, fee, i, n
    total = CCur(0)
    price = CCur(19.99)
    fee = CCur(0.25)
    For i = 1 To 1000000
        n = i Mod 7
        total = total + price * n - fee
    Next
    Main = total
End Function
Result = Main()
