-- The demo application's database: a small trading company.
CREATE TABLE Customers (
  CustomerID INTEGER PRIMARY KEY,
  CompanyName VARCHAR(60) NOT NULL,
  ContactName VARCHAR(40),
  City VARCHAR(30),
  Country VARCHAR(30),
  Phone VARCHAR(24)
);
CREATE TABLE Products (
  ProductID INTEGER PRIMARY KEY,
  ProductName VARCHAR(60) NOT NULL,
  UnitPrice NUMERIC(10,2) NOT NULL,
  UnitsInStock INTEGER NOT NULL DEFAULT 0,
  Discontinued INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Orders (
  OrderID INTEGER PRIMARY KEY,
  CustomerID INTEGER NOT NULL REFERENCES Customers(CustomerID),
  OrderDate DATE NOT NULL,
  ProductID INTEGER NOT NULL REFERENCES Products(ProductID),
  Quantity INTEGER NOT NULL
);
CREATE TABLE OrderLines (
  LineID INTEGER PRIMARY KEY,
  OrderID INTEGER NOT NULL REFERENCES Orders(OrderID),
  ProductID INTEGER NOT NULL REFERENCES Products(ProductID),
  Quantity INTEGER NOT NULL,
  UnitPrice NUMERIC(10,2) NOT NULL
);
CREATE INDEX OrderLinesByOrder ON OrderLines(OrderID);
-- A product's name is its own: a second product of the same name is refused.
CREATE UNIQUE INDEX ProductsByName ON Products(ProductName);
INSERT INTO Customers VALUES (1, 'Alder & Sons', 'Maria Alder', 'Berlin', 'Germany', '030-0074321');
INSERT INTO Customers VALUES (2, 'Bluebell Trading', 'Ana Trujillo', 'Mexico City', 'Mexico', '(5) 555-4729');
INSERT INTO Customers VALUES (3, 'Cedar Point Foods', 'Thomas Hardy', 'London', 'UK', '(171) 555-7788');
INSERT INTO Customers VALUES (4, 'Dunmore Provisions', 'Christina Berglund', 'Luleå', 'Sweden', '0921-12 34 65');
INSERT INTO Customers VALUES (5, 'Elmwood Market', 'Hanna Moos', 'Mannheim', 'Germany', '0621-08460');
INSERT INTO Customers VALUES (6, 'Fernhill Grocers', 'Frédérique Citeaux', 'Strasbourg', 'France', '88.60.15.31');
INSERT INTO Products VALUES (1, 'Chai', 18.00, 39, 0);
INSERT INTO Products VALUES (2, 'Chang', 19.00, 17, 0);
INSERT INTO Products VALUES (3, 'Aniseed Syrup', 10.00, 13, 0);
INSERT INTO Products VALUES (4, 'Cajun Seasoning', 22.00, 53, 0);
INSERT INTO Products VALUES (5, 'Olive Oil', 21.35, 0, 1);
INSERT INTO Products VALUES (6, 'Boysenberry Spread', 25.00, 120, 0);
INSERT INTO Orders VALUES (1, 1, '2026-01-12', 1, 10);
INSERT INTO Orders VALUES (2, 1, '2026-02-03', 4, 5);
INSERT INTO Orders VALUES (3, 2, '2026-02-17', 2, 24);
INSERT INTO Orders VALUES (4, 3, '2026-03-01', 6, 12);
INSERT INTO Orders VALUES (5, 4, '2026-03-22', 3, 8);
INSERT INTO Orders VALUES (6, 5, '2026-04-09', 5, 30);
INSERT INTO Orders VALUES (7, 6, '2026-04-30', 1, 6);
-- Enough rows that scrolling, search and reports show their speed: names
-- and numbers are made from the row number, so every run gives the same data.
WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 1 FROM n WHERE i < 320)
INSERT INTO Customers
SELECT i,
       (SELECT w FROM (SELECT 0 k, 'Harbour' w UNION ALL SELECT 1, 'Juniper' UNION ALL SELECT 2, 'Kestrel'
                       UNION ALL SELECT 3, 'Linden' UNION ALL SELECT 4, 'Meadow' UNION ALL SELECT 5, 'Northgate'
                       UNION ALL SELECT 6, 'Orchard' UNION ALL SELECT 7, 'Pinecrest') WHERE k = i % 8)
         || ' ' || (SELECT w FROM (SELECT 0 k, 'Traders' w UNION ALL SELECT 1, 'Foods' UNION ALL SELECT 2, 'Market'
                                   UNION ALL SELECT 3, 'Provisions' UNION ALL SELECT 4, 'Grocers') WHERE k = i % 5)
         || ' ' || i,
       'Contact ' || i,
       (SELECT w FROM (SELECT 0 k, 'Berlin' w UNION ALL SELECT 1, 'London' UNION ALL SELECT 2, 'Paris'
                       UNION ALL SELECT 3, 'Madrid' UNION ALL SELECT 4, 'Lisbon' UNION ALL SELECT 5, 'Vienna'
                       UNION ALL SELECT 6, 'Oslo') WHERE k = i % 7),
       (SELECT w FROM (SELECT 0 k, 'Germany' w UNION ALL SELECT 1, 'UK' UNION ALL SELECT 2, 'France'
                       UNION ALL SELECT 3, 'Spain' UNION ALL SELECT 4, 'Portugal' UNION ALL SELECT 5, 'Austria'
                       UNION ALL SELECT 6, 'Norway') WHERE k = i % 7),
       printf('%03d-%04d', 100 + i % 800, (i * 7919) % 10000)
FROM n;
WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 1 FROM n WHERE i < 240)
INSERT INTO Products
SELECT i,
       (SELECT w FROM (SELECT 0 k, 'Smoked' w UNION ALL SELECT 1, 'Dried' UNION ALL SELECT 2, 'Spiced'
                       UNION ALL SELECT 3, 'Fresh' UNION ALL SELECT 4, 'Pickled' UNION ALL SELECT 5, 'Roasted') WHERE k = i % 6)
         || ' ' || (SELECT w FROM (SELECT 0 k, 'Salmon' w UNION ALL SELECT 1, 'Figs' UNION ALL SELECT 2, 'Almonds'
                                   UNION ALL SELECT 3, 'Peppers' UNION ALL SELECT 4, 'Herring' UNION ALL SELECT 5, 'Coffee'
                                   UNION ALL SELECT 6, 'Olives') WHERE k = i % 7)
         || ' No. ' || i,
       round(4 + (i * 37 % 900) / 10.0, 2),
       (i * 13) % 150,
       CASE WHEN i % 9 = 0 THEN 1 ELSE 0 END
FROM n;
WITH RECURSIVE n(i) AS (SELECT 8 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
INSERT INTO Orders
SELECT i, 1 + (i * 17) % 320, date('2026-01-01', '+' || ((i * 11) % 340) || ' days'),
       1 + (i * 29) % 240, 1 + (i * 7) % 40
FROM n;
-- Every order's first line is the order's own product and quantity; most get
-- one or two more.
INSERT INTO OrderLines (OrderID, ProductID, Quantity, UnitPrice)
SELECT o.OrderID, o.ProductID, o.Quantity, p.UnitPrice FROM Orders o JOIN Products p ON p.ProductID = o.ProductID;
INSERT INTO OrderLines (OrderID, ProductID, Quantity, UnitPrice)
SELECT o.OrderID, p.ProductID, 1 + (o.OrderID * 3) % 25, p.UnitPrice
FROM Orders o JOIN Products p ON p.ProductID = 1 + (o.ProductID * 5) % 240 AND p.ProductID <> o.ProductID
WHERE o.OrderID % 4 <> 0;
INSERT INTO OrderLines (OrderID, ProductID, Quantity, UnitPrice)
SELECT o.OrderID, p.ProductID, 2 + o.OrderID % 12, p.UnitPrice
FROM Orders o JOIN Products p ON p.ProductID = 1 + (o.ProductID * 11) % 240 AND p.ProductID <> o.ProductID
WHERE o.OrderID % 3 = 0;
